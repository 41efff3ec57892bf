"""The download road answers each request from its description and the
request's parameters: sets one a call, pages and keyer A's file by set and
name (with the failures asked for), packed files in the forms asked for, and
nothing for a dictionary that is current."""
import base64
import gzip
import os
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from standin.services.download_road import DownloadRoad, packed, zero_member  # noqa: E402

NS = "{http://localhost/OstrelWebService}"


def request(operation, **fields):
    element = ElementTree.Element(NS + operation)
    for name, value in fields.items():
        ElementTree.SubElement(element, NS + name).text = str(value)
    return element


def result_bytes(reply, operation):
    element = ElementTree.fromstring("<r>%s</r>" % reply).find(operation + "Result")
    return None if element is None else base64.b64decode(element.text or "")


class DownloadRoadTests(unittest.TestCase):
    def setUp(self):
        self.road = DownloadRoad({
            "configFiles": [{"name": "P100_config.xml", "text": "<Config/>"}, {"name": "THUMBS.DB"},
                            {"name": "cut.xml", "text": "<Cut/>", "form": "truncated"}],
            "batches": [{"batchID": 7, "pages": ["a.png", "b.tif"], "flaky": {"b.tif": 1}, "batchA": "<Batch/>"},
                        {"errorCode": 2}],
            "dictionaries": {"Surnames": {"version": "2", "text": "<Dictionary version=\"2\"/>"}},
        })

    def test_sets_are_handed_out_one_a_call_then_the_scripted_error_then_none(self):
        self.assertIn("<batchID>7</batchID>", self.road.reply("GetBatch", request("GetBatch", projectID="P100")))
        quota = self.road.reply("GetBatch", request("GetBatch"))
        self.assertIn("<batchID>0</batchID>", quota)
        self.assertTrue(quota.endswith("<errorCode>2</errorCode>"))
        self.assertTrue(self.road.reply("GetBatch", request("GetBatch")).endswith("<errorCode>1</errorCode>"))

    def test_a_set_may_name_its_expiry_and_another_project(self):
        road = DownloadRoad({"batches": [{"batchID": 8}, {"batchID": 9, "expirationDate": "2020-01-01T00:00:00Z",
                                                          "projectID": "P999"}]})
        first = road.reply("GetBatch", request("GetBatch"))
        self.assertIn("<expirationDate>2030-01-31T12:00:00Z</expirationDate><projectID>P100</projectID>", first)
        second = road.reply("GetBatch", request("GetBatch"))
        self.assertIn("<expirationDate>2020-01-01T00:00:00Z</expirationDate><projectID>P999</projectID>", second)

    def test_pages_are_pictures_of_their_kind_and_a_flaky_page_fails_once(self):
        first = result_bytes(self.road.reply("DownloadDataFile", request("DownloadDataFile", batchID=7,
                                                                          fileName="a.png")), "DownloadDataFile")
        self.assertTrue(first.startswith(b"\x89PNG\r\n\x1a\n"))
        self.assertIsNone(result_bytes(self.road.reply("DownloadDataFile", request(
            "DownloadDataFile", batchID=7, fileName="b.tif")), "DownloadDataFile"))
        tiff = result_bytes(self.road.reply("DownloadDataFile", request("DownloadDataFile", batchID=7,
                                                                         fileName="b.tif")), "DownloadDataFile")
        self.assertTrue(tiff.startswith(b"II*\x00"))
        self.assertIsNone(result_bytes(self.road.reply("DownloadDataFile", request(
            "DownloadDataFile", batchID=7, fileName="unlisted.png")), "DownloadDataFile"))

    def test_keyer_a_file_and_image_list(self):
        self.assertEqual(result_bytes(self.road.reply("DownloadDataFile", request(
            "DownloadDataFile", batchID=7, fileName="batchA.xml")), "DownloadDataFile"), b"<Batch/>")
        listing = self.road.reply("GetImageFileList", request("GetImageFileList", batchID=7))
        self.assertIn("<string>a.png</string><string>b.tif</string>", listing)

    def test_config_files_come_packed_and_a_listed_file_without_text_sends_nothing(self):
        data = result_bytes(self.road.reply("DownloadFileFromConfigFolder", request(
            "DownloadFileFromConfigFolder", filename="P100_config.xml", projectId="P100")),
            "DownloadFileFromConfigFolder")
        self.assertEqual(gzip.decompress(data), b"<Config/>")
        self.assertIsNone(result_bytes(self.road.reply("DownloadFileFromConfigFolder", request(
            "DownloadFileFromConfigFolder", filename="THUMBS.DB", projectId="P100")), "DownloadFileFromConfigFolder"))
        cut = result_bytes(self.road.reply("DownloadFileFromConfigFolder", request(
            "DownloadFileFromConfigFolder", filename="cut.xml", projectId="P100")), "DownloadFileFromConfigFolder")
        self.assertRaises(EOFError, gzip.decompress, cut)

    def test_packed_forms(self):
        self.assertEqual(gzip.decompress(packed("x", "fname")), b"x")
        self.assertRaises((OSError, zlib.error), gzip.decompress, packed("some text", "corrupt"))
        self.assertEqual(packed("x", "plain"), b"x")

    def test_a_member_of_zeros_inflates_to_its_size_with_its_checksum(self):
        # gzip.decompress checks the trailer's CRC-32 and length.
        self.assertEqual(gzip.decompress(zero_member(3)), bytes(3 << 20))
        road = DownloadRoad({"configFiles": [{"name": "big.xml", "zeroMebibytes": 2}]})
        data = result_bytes(road.reply("DownloadFileFromConfigFolder", request(
            "DownloadFileFromConfigFolder", filename="big.xml", projectId="P100")), "DownloadFileFromConfigFolder")
        self.assertEqual(data, zero_member(2))
        self.assertLess(len(data), 4096)

    def test_a_current_dictionary_is_not_sent(self):
        self.assertIsNone(result_bytes(self.road.reply("DownloadDictionary", request(
            "DownloadDictionary", DictionaryName="Surnames", version="2")), "DownloadDictionary"))
        data = result_bytes(self.road.reply("DownloadDictionary", request(
            "DownloadDictionary", DictionaryName="Surnames", version="")), "DownloadDictionary")
        self.assertEqual(gzip.decompress(data), b"<Dictionary version=\"2\"/>")

    def test_by_operation_each_kind_of_set_goes_to_its_own_request(self):
        road = DownloadRoad({"byOperation": True, "batches": [
            {"batchID": 1, "pages": ["a.png"]}, {"batchID": 2, "keyer": "Reviewer", "pages": ["a.png"]},
            {"batchID": 3, "pages": ["a.png"], "pictures": {"a.png": b"given"}}]})

        def handed(operation):
            reply = road.reply("GetBatch", request("GetBatch", projectID="P100", batchOp=operation))
            return int(ElementTree.fromstring("<r>%s</r>" % reply).find("GetBatchResult/batchID").text)

        self.assertEqual([handed("Arbitration"), handed("Key"), handed("Arbitration"), handed("Key"), handed("Key")],
                         [2, 1, 0, 3, 0])
        self.assertEqual(result_bytes(road.reply("DownloadDataFile", request(
            "DownloadDataFile", batchID=3, fileName="a.png")), "DownloadDataFile"), b"given")

    def test_operations_off_the_road_keep_their_canned_reply(self):
        self.assertIsNone(self.road.reply("GetCountryCode", request("GetCountryCode")))


if __name__ == "__main__":
    unittest.main()
