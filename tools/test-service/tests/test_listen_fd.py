"""A listening socket handed down: the starter opens the port and learns its
number before the service runs; a request that arrives while the service gets
ready waits in the socket's queue and is answered. Anything but a TCP socket
listening on 127.0.0.1 is refused."""
import json
import os
import socket
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True

SERVICE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test_service.py")
PATIENCE_SECONDS = 30


def start(fd, *extra):
    return subprocess.Popen([sys.executable, SERVICE, "--listen-fd", str(fd)] + list(extra), stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, pass_fds=(fd,))


class ListenFdTests(unittest.TestCase):
    def test_a_request_sent_before_the_service_is_ready_is_answered_on_the_handed_down_port(self):
        with socket.socket() as listening:
            listening.bind(("127.0.0.1", 0))
            listening.listen(8)
            port = listening.getsockname()[1]
            client = socket.create_connection(("127.0.0.1", port), timeout=PATIENCE_SECONDS)
            client.sendall(b"GET /api/logout HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            service = start(listening.fileno())
        try:
            reply = b""
            with client:
                while chunk := client.recv(4096):
                    reply += chunk
            self.assertTrue(reply.startswith(b"HTTP/1.1 200") or reply.startswith(b"HTTP/1.0 200"), reply[:40])
            ready = json.loads(service.stdout.readline())
            self.assertEqual((ready["event"], ready["port"]), ("ready", port))
        finally:
            service.stdin.write('{"command": "quit"}\n')
            service.stdin.close()
            self.assertEqual(service.wait(timeout=PATIENCE_SECONDS), 0)
            service.stdout.close()
            service.stderr.close()

    def test_what_is_no_socket_listening_on_the_loopback_address_is_refused(self):
        bound = socket.socket()
        bound.bind(("127.0.0.1", 0))  # bound, not listening
        elsewhere = socket.socket()
        elsewhere.bind(("127.0.0.2", 0))  # another address of the loopback range
        elsewhere.listen(1)
        datagram = socket.socket(type=socket.SOCK_DGRAM)
        datagram.bind(("127.0.0.1", 0))
        read_end, write_end = os.pipe()
        cases = (("a socket that does not listen", bound.fileno()),
                 ("a socket listening on another address", elsewhere.fileno()),
                 ("a datagram socket", datagram.fileno()), ("a pipe", read_end))
        try:
            for fault, fd in cases:
                service = start(fd)
                out, err = service.communicate(timeout=PATIENCE_SECONDS)
                self.assertEqual(service.returncode, 2, fault)
                self.assertIn("--listen-fd", err, fault)
                self.assertEqual(out, "", fault)
        finally:
            for closing in (bound, elsewhere, datagram):
                closing.close()
            os.close(read_end)
            os.close(write_end)


if __name__ == "__main__":
    unittest.main()
