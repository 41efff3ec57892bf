"""The demonstration data: a configuration whose rules name the dictionaries
it ships, whose pick lists offer served words and whose fields' rectangles lie
on the ink of the generated pages, keyer A's file of the review set with its values in the batch file
form, sets handed out by kind, and feedback on the project's sets that
survives a reset."""
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from standin.demo import DemoData, PROJECT_NAME, configuration, register_page  # noqa: E402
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

    def test_the_project_has_sets_to_arbitrate_and_counts_every_set(self):
        # The download lists mark a project with sets to arbitrate: a newcomer sees the mark.
        reply = ElementTree.fromstring("<r>%s</r>" % self.demo._keying_replies()["GetAvailableProjects"])
        record = reply.find("GetAvailableProjectsResult/ProjectRecord")
        counts = {name: int(record.findtext(name)) for name in
                  ("numberOfBatchesToKey", "numberOfBatchesToArbitrate", "numberOfBatchesToReview")}
        self.assertGreater(counts["numberOfBatchesToArbitrate"], 0)
        self.assertEqual(sum(counts.values()), len(self.road["batches"]))

    def test_a_pick_list_offers_the_words_of_a_served_dictionary(self):
        root = ElementTree.fromstring(configuration())
        lists = [prop for prop in root.iter(CONFIG + "Property") if prop.get("name") == "picklist"]
        self.assertTrue(lists)
        for prop in lists:
            values = {value.get("name"): value.get("value") for value in prop.iter(CONFIG + "Value")}
            self.assertIn(values["dictionary"], self.road["dictionaries"])
            self.assertIn(values.get("dropdownlist", "false"), ("true", "false"))

    def test_every_field_has_a_rectangle_on_the_ink_of_the_page(self):
        root = ElementTree.fromstring(configuration())
        document = root.find(CONFIG + "DocumentType")
        # A simple form's fields are not shown on the page: the form must say it is none.
        self.assertEqual(document.get("isSimpleForm"), "false")
        reference = document.find(CONFIG + "ReferencePoints")
        width, height = int(reference.get("refImageWidth")), int(reference.get("refImageHeight"))
        pitch = int(document.find(CONFIG + "SectionDefinition").get("recordIncrement"))
        pages = [_grey_pixels(register_page(seed)) for seed in (1, 2, 3)]
        self.assertEqual({(len(page[0]), len(page)) for page in pages}, {(width, height)})
        fields = [row for row in document.iter(CONFIG + "ConfigRow") if row.get("dataPropertyName")]
        self.assertEqual(len(fields), 5)
        for row in fields:
            name = row.get("dataPropertyName")
            rectangles = row.findall(CONFIG + "RectangleSize")
            self.assertEqual(len(rectangles), 1, name)
            x, y, w, h = (int(rectangles[0].get(key)) for key in ("x", "y", "width", "height"))
            self.assertTrue(0 <= x and 0 <= y and w > 0 and h > 0 and x + w <= width and y + h <= height, name)
            # A header field is written once; a record column in every row, some cells left empty.
            tops = [y] if row.get("type") == "line" else range(y, height - h, pitch)
            inked = [top for top in tops if any(
                page[py][px] < 100 for page in pages for py in range(top, top + h) for px in range(x, x + w))]
            self.assertGreater(len(inked), len(tops) // 2, name)


def _grey_pixels(png):
    """The rows of an 8-bit grey PNG written with filter 0 (as the demo's are)."""
    chunks, offset = {}, 8
    while offset < len(png):
        length = int.from_bytes(png[offset:offset + 4], "big")
        kind = png[offset + 4:offset + 8]
        chunks[kind] = chunks.get(kind, b"") + png[offset + 8:offset + 8 + length]
        offset += 12 + length
    width, height = int.from_bytes(chunks[b"IHDR"][0:4], "big"), int.from_bytes(chunks[b"IHDR"][4:8], "big")
    raw = zlib.decompress(chunks[b"IDAT"])
    return [raw[row * (width + 1) + 1:(row + 1) * (width + 1)] for row in range(height)]


if __name__ == "__main__":
    unittest.main()
