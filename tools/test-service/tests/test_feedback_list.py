"""The review feedback list: the canned records, those a test adds through
the control channel (kept until the next reset, malformed ones refused), and
their details."""
import http.client
import io
import json
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from standin.control import ControlChannel  # noqa: E402
from standin.server import StandInServer  # noqa: E402

POLICY_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources")
NEW = {"projectName": "Parish registers", "imageSetName": "Parish 41", "imageCount": 2, "difficulty": 2,
       "language": "en", "keyerBatchInstanceId": 41, "submitDate": "2026-12-15T04:00:00Z",
       "reviewerBatchInstanceId": 9041, "reviewDate": "2026-12-15T05:00:00Z"}


class ControlledServerTest(unittest.TestCase):
    """A stand-in started for each test, and its control channel."""

    def setUp(self):
        self.server = StandInServer(policy_dir=POLICY_DIR)
        self.server.start()

    def tearDown(self):
        self.server.stop()

    def control(self, *commands):
        answers = io.StringIO()
        lines = [json.dumps(command) + "\n" for command in commands]
        ControlChannel(self.server, lines, answers).run()
        return [json.loads(line) for line in answers.getvalue().splitlines()[1:]]


class FeedbackListTests(ControlledServerTest):

    def get(self, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request("GET", path, headers={"Content-Type": "application/json; charset=utf-8",
                                                     "Authorization": "test-token"})
            response = connection.getresponse()
            return response.status, response.read()
        finally:
            connection.close()

    def ids(self):
        status, body = self.get("/api/korzel/feedback")
        self.assertEqual(status, 200)
        return [(item["keyerBatchInstanceId"], item["reviewerBatchInstanceId"]) for item in json.loads(body)]

    def test_an_added_record_is_listed_after_the_canned_ones_until_the_reset(self):
        canned = self.ids()
        self.assertEqual(len(canned), 2)
        self.assertEqual(self.control({"command": "feedback", "add": [NEW]}), [{"ok": True}])
        self.assertEqual(self.ids(), canned + [(41, 9041)])
        status, body = self.get("/api/korzel/feedback/details?keyerBatchInstanceId=41&reviewerBatchInstanceId=9041")
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(body)["imageSetName"], "Parish 41")
        self.control({"command": "reset"})
        self.assertEqual(self.ids(), canned)

    def test_records_without_integer_ids_are_refused_whole(self):
        broken = dict(NEW, reviewerBatchInstanceId="9041")
        for records in ([broken], [NEW, "not an object"]):
            answer = self.control({"command": "feedback", "add": records})[0]
            self.assertFalse(answer["ok"], records)
        self.assertEqual(len(self.ids()), 2)


if __name__ == "__main__":
    unittest.main()
