"""Counts a batch file's progress with Python's own SAX parser, as a check on
the application's counter written independently of it.

Usage: count_progress.py <batch file> <role> <catalogue document count>
Prints one JSON object: {"kind": "rejected", "name": ...}, {"kind": "done"},
or {"kind": "keyed" | "reviewed", "count": n}.
"""
import json
import sys
import xml.sax

REJECTIONS = {"None": 0, "Keyer": 1}


class Counter(xml.sax.ContentHandler):
    def __init__(self, reviewer):
        super().__init__()
        self.reviewer = reviewer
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
            if attrs.get("complete") != "true":
                self.all_complete = False
            self.documents += 1
        elif name == "DocumentType":
            type_name = attrs.get("name")
            self.in_current_form_type = (
                self.form_type is not None and type_name is not None and self.form_type == type_name
            )
        elif name == "Table":
            self.detail_table = attrs.get("type") == "table"
        elif name == "Line":
            if self.in_current_form_type and self.detail_table and (not self.reviewer or self.all_complete):
                self.records += 1


def main():
    path, role, document_count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    counter = Counter(reviewer=(role == "Reviewer"))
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
