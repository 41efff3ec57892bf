"""A request its client breaks off before the end of its body (a call
cancelled while it goes out) was never made: the service records nothing,
finds nothing wrong and answers nothing, and a whole request afterwards is
served as usual."""
import http.client
import os
import socket
import sys
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_feedback_list import ControlledServerTest  # noqa: E402

PATH = "/ostrelstatswebservice/ostrelstatswebservice.asmx"
# Only a bound for what must happen anyway; nothing here waits it out.
PATIENCE_SECONDS = 30


class BrokenOffTests(ControlledServerTest):
    def wait_until(self, condition):
        deadline = time.monotonic() + PATIENCE_SECONDS
        while not condition():
            self.assertLess(time.monotonic(), deadline, "it never happened")
            time.sleep(0.01)

    def break_off(self, head, body):
        connection = socket.create_connection(("127.0.0.1", self.server.port), timeout=PATIENCE_SECONDS)
        connection.sendall(head + body)
        connection.close()
        self.wait_until(lambda: self.server.open_connections == 0)

    def test_a_request_broken_off_is_neither_recorded_nor_a_violation(self):
        cases = [
            ("no body byte of an announced one",
             b"POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml\r\n"
             b"Content-Length: 400\r\n\r\n" % PATH.encode(), b""),
            ("half an announced body",
             b"POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml\r\n"
             b"Content-Length: 400\r\n\r\n" % PATH.encode(), b"<soap:Envelope" + b" " * 186),
            ("a chunked body without its last chunk",
             b"POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml\r\n"
             b"Transfer-Encoding: chunked\r\n\r\n" % PATH.encode(), b"e\r\n<soap:Envelope\r\n"),
        ]
        for name, head, body in cases:
            with self.subTest(name):
                self.break_off(head, body)
                self.assertEqual(self.server.journal.requests(), [])
                self.assertEqual(self.server.journal.violations(), [])

        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=PATIENCE_SECONDS)
        connection.request("GET", "/api/logout")
        self.assertEqual(connection.getresponse().status, 200)
        connection.close()
        self.assertEqual(len(self.server.journal.requests()), 1)


if __name__ == "__main__":
    unittest.main()
