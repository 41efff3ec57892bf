"""The demonstration mode signs in its one user through the web form: the
form hands "demo" a code made at start, the JSON API exchanges it for the
user and the password as access token, and the test account is gone."""
import http.client
import json
import os
import sys
import unittest
import urllib.parse

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from standin.demo import DemoData  # noqa: E402
from standin.server import StandInServer  # noqa: E402

POLICY_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources")


class DemoServer(unittest.TestCase):
    """The service in its demonstration mode, started for the test class."""

    @classmethod
    def setUpClass(cls):
        cls.server = StandInServer(policy_dir=POLICY_DIR)
        cls.demo = DemoData()
        cls.demo.apply(cls.server)
        cls.server.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.demo.remove()

    def send(self, method, path, body=b"", headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()


class DemoSignInTests(DemoServer):
    def post_form(self, user):
        redirect = "http://127.0.0.1:%d/api/branvel-login" % self.server.port
        fields = urllib.parse.urlencode({"user": user, "state": "abcdefghi", "redirect_uri": redirect})
        return self.send("POST", "/oauth/authorize", fields.encode("ascii"),
                         {"Content-Type": "application/x-www-form-urlencoded"})

    def exchange(self, code):
        body = json.dumps({"code": code}, separators=(",", ":")).encode("utf-8")
        status, _, reply = self.send("POST", "/api/exchangeocode", body, {
            "Accept": "*/*", "Content-Type": "application/json; charset=utf-8", "Content-Length": str(len(body))})
        self.assertEqual(status, 200)
        return json.loads(reply)

    def test_the_demo_user_gets_a_code_that_exchanges_for_its_password(self):
        status, headers, _ = self.post_form("demo")
        self.assertEqual(status, 303)
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(headers["Location"]).query)
        self.assertEqual(query["state"], ["abcdefghi"])
        self.assertEqual(self.exchange(query["code"][0]),
                         {"code": "OK", "login": "demo", "token": self.demo.password})

    def test_the_test_account_and_its_fixed_code_are_gone(self):
        status, _, page = self.post_form("tester")
        self.assertEqual(status, 200)
        self.assertIn(b"Unknown user", page)
        self.assertEqual(self.exchange("test-code"), {"code": "InvalidCode"})


if __name__ == "__main__":
    unittest.main()


class DemoPagesTests(DemoServer):
    """The demonstration serves its own news page (the News tab must not stay
    blank for want of an outside address) and names an address for every
    help link the program opens by name."""

    def test_the_news_page_is_served_here(self):
        status, headers, page = self.send("GET", self.demo.summary()["newsPath"])
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("text/html"))
        self.assertIn(b"<h1>", page)
        self.assertEqual(self.send("POST", "/news")[0], 405)

    def test_the_news_page_is_served_only_once_after_a_second_apply(self):
        self.demo.apply(self.server)
        self.assertEqual(sum(1 for service in self.server.services if service.paths == ("/news",)), 1)

    def test_every_help_link_the_program_opens_has_an_address(self):
        statistics = next(service for service in self.server.services if service.name == "OstrelStatsWebService")
        links = statistics.canned["GetQuorvikLinkURLs"]
        for name in ("LinkOnlineHelp", "LinkOnlineGuidelines", "LinkOnlineTutorial", "LinkGettingStartedGuide",
                     "LinkProvideFeedback", "LinkHandwritingHelp", "LinkVotingHelp", "WikiURLLive"):
            self.assertIn("<linkName>%s</linkName>" % name, links)
