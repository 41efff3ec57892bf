"""The demonstration data: a configuration whose rules name the dictionaries
it ships, keyer A's file of the review set with its values in the batch file
form, sets handed out by kind, and feedback on the project's sets that
survives a reset."""
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from standin.demo import DemoData, PROJECT_NAME, configuration  # noqa: E402
from standin.server import StandInServer  # noqa: E402
from test_download_road import request  # noqa: E402

POLICY_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources")
CONFIG = "{http://localhost/OstrelWebService/ProjectConfiguration}"
BATCH = "{http://localhost/OstrelWebService/BatchData}"


class DemoDataTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.demo = DemoData()
        cls.road = cls.demo.road()

    @classmethod
    def tearDownClass(cls):
        cls.demo.remove()

    def test_every_dictionary_the_configuration_names_is_served(self):
        root = ElementTree.fromstring(configuration())
        named = {value.get("value") for value in root.iter(CONFIG + "Value") if value.get("name") == "dictionary"}
        self.assertEqual(named, set(self.road["dictionaries"]))
        for served in self.road["dictionaries"].values():
            self.assertGreater(len(ElementTree.fromstring(served["text"]).findall("w")), 5)

    def test_keyer_a_file_holds_one_complete_document_per_page_with_unique_ids(self):
        review = [batch for batch in self.road["batches"] if batch["keyer"] == "Reviewer"]
        self.assertEqual(len(review), 1)
        root = ElementTree.fromstring(review[0]["batchA"].encode("utf-8"))
        documents = root.findall("%sBatch/%sDocument" % (BATCH, BATCH))
        self.assertEqual([d.get("imageName") for d in documents], review[0]["pages"])
        self.assertTrue(all(d.get("complete") == "true" for d in documents))
        for kind, key in (("Field", "fieldId"), ("Line", "lineId"), ("Table", "tableId"), ("ExpectedColumn", "oid")):
            ids = [element.get(key) for element in root.iter(BATCH + kind)]
            self.assertEqual(len(ids), len(set(ids)), kind)
        values = [field.get("value") for field in root.iter(BATCH + "Field")]
        self.assertIn("Norrby", values)
        self.assertIn("Strand", values)

    def test_the_server_hands_out_sets_by_kind_and_lists_the_demo_feedback_after_a_reset(self):
        server = StandInServer(policy_dir=POLICY_DIR)
        self.demo.apply(server)
        server.reset()
        keying = next(service for service in server.services if service.name == "OstrelWebService")
        first = keying.served_reply("GetBatch", request("GetBatch", projectID="P100", batchOp="Arbitration"))
        self.assertIn("<batchID>4713</batchID>", first)
        self.assertIn("<projectName>%s</projectName>" % PROJECT_NAME, first)
        self.assertEqual({feedback["projectName"] for feedback in server.json_api().feedbacks()}, {PROJECT_NAME})


if __name__ == "__main__":
    unittest.main()
