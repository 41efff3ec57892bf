"""A held reply: the scripted behaviour "hold" keeps a request unanswered
until the test releases its operation, so that a test acts while a request
is surely in flight and then lets its reply go."""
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


class HoldTests(ControlledServerTest):
    def hold(self, operation, **parameters):
        self.assertEqual(self.control(dict({"command": "script", "behaviour": "hold", "operation": operation},
                                           **parameters)), [{"ok": True}])

    def release(self, operation):
        self.assertEqual(self.control({"command": "release", "operation": operation}), [{"ok": True}])

    def held_connection(self):
        """A connection whose request the service received and holds."""
        connection = socket.create_connection(("127.0.0.1", self.server.port), timeout=PATIENCE_SECONDS)
        connection.sendall(REQUEST)
        deadline = time.monotonic() + PATIENCE_SECONDS
        while len(self.server.journal.requests()) < 1:
            self.assertLess(time.monotonic(), deadline, "the request never arrived")
            time.sleep(0.01)
        return connection

    def test_a_held_request_gets_its_reply_once_released_and_not_before(self):
        for operation in ("logout", "*"):
            with self.subTest(operation=operation):
                self.control({"command": "reset"})
                self.hold(operation)
                with self.held_connection() as connection:
                    readable, _, _ = select.select([connection], [], [], 0.2)
                    self.assertEqual(readable, [], "answered before the release")
                    self.release(operation)
                    self.assertTrue(connection.recv(1024).startswith(b"HTTP/1.1 200 "))

    def test_releasing_another_operation_keeps_the_request_held(self):
        self.hold("logout")
        with self.held_connection() as connection:
            self.release("oauthurl")
            readable, _, _ = select.select([connection], [], [], 0.2)
            self.assertEqual(readable, [], "answered though its operation was not released")
            self.release("logout")
            self.assertTrue(connection.recv(1024).startswith(b"HTTP/1.1 200 "))

    def test_a_reset_forgets_the_releases(self):
        self.release("logout")
        self.control({"command": "reset"})
        self.hold("logout")
        with self.held_connection() as connection:
            readable, _, _ = select.select([connection], [], [], 0.2)
            self.assertEqual(readable, [], "a release from before the reset let it go")
            self.release("logout")
            self.assertTrue(connection.recv(1024).startswith(b"HTTP/1.1 200 "))

    def test_release_names_an_operation(self):
        self.assertEqual(self.control({"command": "release"}),
                         [{"ok": False, "error": "release takes an operation"}])


if __name__ == "__main__":
    unittest.main()
