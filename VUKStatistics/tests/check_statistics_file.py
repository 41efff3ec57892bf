#!/usr/bin/env python3
"""Independent check of a keying statistics file.

Usage: check_statistics_file.py FILE

Checks the byte form (UTF-8, no byte-order mark, no XML declaration), the
element tree (root "Statistics" holding "Batch" then "SessionList", each
"Session" holding the 23 value elements in order and text only), the attribute
order of "Batch", the date text and the integer text. Prints the batch name and
every session's values as JSON on success; prints the first fault and exits 1
otherwise.
"""
import json
import re
import sys
import xml.etree.ElementTree as ET

SESSION_ELEMENTS = [
    "StepType", "ToolVersion", "LastDocDate", "SiteID", "Operator", "Station",
    "SecondsElapsed", "SecondsPaused", "OtherKeyCount", "DataEntryKeyCount",
    "DataDeletionKeyCount", "DocumentsProcessedCount", "RecordsProcessedCount",
    "FieldsProcessedCount", "RecordCount", "CharacterCount", "FieldCount",
    "ACount", "BCount", "CCount", "ArbitratedRecordCount", "AgreeCount",
    "ReviewedCharDiffCount",
]
TEXT_ELEMENTS = {"StepType", "ToolVersion", "SiteID", "Operator", "Station"}
DATE = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}0000([+-]\d\d:\d\d(:\d\d)?)?$")
INTEGER = re.compile(r"^(0|-?[1-9]\d*)$")


def fail(message):
    print(message)
    sys.exit(1)


def check(path):
    with open(path, "rb") as handle:
        data = handle.read()
    if data.startswith(b"\xef\xbb\xbf"):
        fail("byte-order mark present")
    if data.lstrip().startswith(b"<?xml"):
        fail("XML declaration present")
    if b"<!DOCTYPE" in data:
        fail("document type present")
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as error:
        fail("not UTF-8: %s" % error)
    root = ET.fromstring(data)
    if root.tag != "Statistics" or root.attrib:
        fail("root is %r with %r" % (root.tag, root.attrib))
    if [child.tag for child in root] != ["Batch", "SessionList"]:
        fail("root children are %r" % [child.tag for child in root])
    batch, session_list = list(root)
    if list(batch.attrib) != ["class", "name"] or batch.attrib["class"] != "VUKSBatch":
        fail("Batch attributes are %r" % batch.attrib)
    if len(batch) or (batch.text or "").strip():
        fail("Batch has content")
    if session_list.attrib or (session_list.text or "").strip():
        fail("SessionList has attributes or text")
    sessions = []
    for session in session_list:
        if session.tag != "Session" or session.attrib:
            fail("SessionList holds %r" % session.tag)
        tags = [child.tag for child in session]
        if tags != SESSION_ELEMENTS:
            fail("Session elements are %r" % tags)
        values = {}
        for child in session:
            if len(child) or child.attrib:
                fail("%s is not a text-only element" % child.tag)
            text = child.text or ""
            if child.tag == "LastDocDate":
                if not DATE.match(text):
                    fail("LastDocDate %r" % text)
            elif child.tag not in TEXT_ELEMENTS and not INTEGER.match(text):
                fail("%s %r is not a plain integer" % (child.tag, text))
            values[child.tag] = text
        sessions.append(values)
    print(json.dumps({"name": batch.attrib["name"], "sessions": sessions}))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        fail(__doc__)
    check(sys.argv[1])
