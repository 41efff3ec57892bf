"""A service that stops and comes back: the control command "listening" closes
the port and every open connection, and opens the same port again, keeping
the journal."""
import http.client
import os
import socket
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_feedback_list import ControlledServerTest  # noqa: E402


class ListeningTests(ControlledServerTest):
    def setUp(self):
        super().setUp()
        self.port = self.server.port

    def get(self, connection):
        connection.request("GET", "/api/logout")
        response = connection.getresponse()
        response.read()
        return response.status

    def test_a_stopped_service_refuses_connections_and_drops_open_ones_until_it_listens_again(self):
        kept = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        self.assertEqual(self.get(kept), 200)

        self.assertEqual(self.control({"command": "listening", "listening": False}),
                         [{"listening": False, "ok": True}])
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.port), timeout=10).close()
        with self.assertRaises((ConnectionError, http.client.HTTPException, OSError)):
            self.get(kept)
        kept.close()

        self.assertEqual(self.control({"command": "listening", "listening": True}),
                         [{"listening": True, "ok": True}])
        self.assertEqual(self.server.port, self.port)
        again = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            self.assertEqual(self.get(again), 200)
        finally:
            again.close()
        paths = [request["path"] for request in self.server.journal.requests()]
        self.assertEqual(paths, ["/api/logout", "/api/logout"])

    def test_listening_takes_a_boolean(self):
        for value in (None, "false", 0):
            answer = self.control({"command": "listening", "listening": value})[0]
            self.assertFalse(answer["ok"], value)
        self.assertTrue(self.server.listening)


if __name__ == "__main__":
    unittest.main()
