"""A stalled reply: the scripted behaviour "stall" answers nothing and holds
the connection until the client hangs up or the service stops, so that a
client's idle timeout is what ends the exchange, however slowly it runs."""
import os
import select
import socket
import sys
import time
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_feedback_list import ControlledServerTest  # noqa: E402

REQUEST = b"GET /api/logout HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
# Only a bound for what must happen anyway; nothing here waits it out.
PATIENCE_SECONDS = 30


class StallTests(ControlledServerTest):
    def setUp(self):
        super().setUp()
        self.assertEqual(self.control({"command": "script", "behaviour": "stall", "operation": "logout"}),
                         [{"ok": True}])

    def wait_until(self, condition):
        deadline = time.monotonic() + PATIENCE_SECONDS
        while not condition():
            self.assertLess(time.monotonic(), deadline, "it never happened")
            time.sleep(0.01)

    def stalled_connection(self):
        """A connection whose request the service received and holds."""
        connection = socket.create_connection(("127.0.0.1", self.server.port), timeout=PATIENCE_SECONDS)
        connection.sendall(REQUEST)
        self.wait_until(lambda: len(self.server.journal.requests()) == 1)
        return connection

    def test_a_stalled_request_is_held_unanswered_until_the_client_hangs_up(self):
        connection = self.stalled_connection()
        try:
            readable, _, _ = select.select([connection], [], [], 0.2)
            self.assertEqual(readable, [], "the service answered")
            self.assertEqual(self.server.open_connections, 1)
        finally:
            connection.close()
        # The connection's thread ends with the client's hang-up.
        self.wait_until(lambda: self.server.open_connections == 0)

    def test_a_stopped_service_ends_a_stalled_request_without_a_reply(self):
        connection = self.stalled_connection()
        try:
            self.assertEqual(self.control({"command": "listening", "listening": False}),
                             [{"listening": False, "ok": True}])
            self.assertEqual(connection.recv(1024), b"")
        finally:
            connection.close()
        self.wait_until(lambda: self.server.open_connections == 0)

    def test_the_stall_is_used_up_like_any_script(self):
        self.stalled_connection().close()
        # Its thread ends only after it took the stall.
        self.wait_until(lambda: self.server.open_connections == 0)
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=PATIENCE_SECONDS) as connection:
            connection.sendall(REQUEST)
            self.assertTrue(connection.recv(1024).startswith(b"HTTP/1.1 200 "))


if __name__ == "__main__":
    unittest.main()
