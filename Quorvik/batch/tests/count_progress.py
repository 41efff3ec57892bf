"""Counts a batch file's progress with Python's own SAX parser, as a check on
the application's counter written independently of it.

Usage: count_progress.py <batch file> <role> <catalogue document count>
Prints one JSON object: {"kind": "rejected", "name": ...}, {"kind": "done"},
or {"kind": "keyed" | "reviewed", "count": n}.

A review counts the records of its leading complete documents, and of the
first document that is not complete each record whose every field has an
Audit or is among the passes kept beside the file ("Batch-reviewed.plist").
"""
import json
import os
import plistlib
import sys
import xml.sax

REJECTIONS = {"None": 0, "Keyer": 1}


class Counter(xml.sax.ContentHandler):
    def __init__(self, reviewer, passed):
        super().__init__()
        self.reviewer = reviewer
        self.passed = passed
        self.under_review = False  # the first document that is not complete
        self.line = None  # that document's record being read: [fields, reviewed]
        self.field_reviewed = False
        self.rejection = 0
        self.documents = 0
        self.records = 0
        self.all_complete = True
        self.form_type = ""
        self.in_current_form_type = False
        self.detail_table = False

    def startElement(self, name, attrs):
        if name == "Batch":
            status = attrs.get("status")
            if status:
                self.rejection = REJECTIONS.get(status, self.rejection)
        elif name == "Document":
            self.form_type = attrs.get("currentType")
            complete_before = self.all_complete
            if attrs.get("complete") != "true":
                self.all_complete = False
            self.under_review = self.reviewer and complete_before and not self.all_complete
            self.documents += 1
        elif name == "DocumentType":
            type_name = attrs.get("name")
            self.in_current_form_type = (
                self.form_type is not None and type_name is not None and self.form_type == type_name
            )
        elif name == "Table":
            self.detail_table = attrs.get("type") == "table"
        elif name == "Line":
            if self.in_current_form_type and self.detail_table:
                if not self.reviewer or self.all_complete:
                    self.records += 1
                elif self.under_review:
                    self.line = [0, 0]
        elif name == "Field" and self.line is not None:
            self.line[0] += 1
            self.field_reviewed = attrs.get("fieldId", "").strip().isdigit() and int(attrs["fieldId"]) in self.passed
            if self.field_reviewed:
                self.line[1] += 1
        elif name == "Audit" and self.line is not None and not self.field_reviewed:
            self.field_reviewed = True
            self.line[1] += 1

    def endElement(self, name):
        if name == "Line" and self.line is not None:
            if self.line[0] > 0 and self.line[0] == self.line[1]:
                self.records += 1
            self.line = None


def passed_fields(path):
    """The ids kept in the reviewer's passes beside the batch file; none when
    there is no such file or it cannot be read."""
    folder, name = os.path.split(path)
    kept = os.path.join(folder, os.path.splitext(name)[0] + "-reviewed.plist")
    try:
        with open(kept, "rb") as handle:
            ids = plistlib.load(handle)
    except (OSError, plistlib.InvalidFileException, ValueError):
        return set()
    if not isinstance(ids, list) or not all(isinstance(i, int) and not isinstance(i, bool) and i > 0 for i in ids):
        return set()
    return set(ids)


def main():
    path, role, document_count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    counter = Counter(reviewer=(role == "Reviewer"), passed=passed_fields(path))
    try:
        xml.sax.parse(path, counter)
    except xml.sax.SAXParseException:
        pass  # the count stands as far as the file could be read
    if counter.rejection != 0:
        name = next(key for key, value in REJECTIONS.items() if value == counter.rejection)
        result = {"kind": "rejected", "name": name}
    elif counter.documents == document_count and counter.all_complete:
        result = {"kind": "done"}
    else:
        result = {"kind": "reviewed" if counter.reviewer else "keyed", "count": counter.records}
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
