#!/usr/bin/env python3
"""Reads a batch file with Python's own XML parser, independently of the
application's reader, and prints one JSON row per stored field of the given
document: [table type, section, line order, data name, value, marked state,
arbitration type]; a missing mark is "NONE", a missing arbitration type "". A header line
gives its value field under its label's data name."""
import json
import sys
import xml.etree.ElementTree as ElementTree


def local(tag):
    return tag.split("}", 1)[-1]


def children(element, name):
    return [child for child in element if local(child.tag) == name]


def main():
    root = ElementTree.parse(sys.argv[1]).getroot()
    batch = root if local(root.tag) == "Batch" else children(root, "Batch")[0]
    wanted = int(sys.argv[2])
    rows = []
    for index, document in enumerate(children(batch, "Document"), start=1):
        if index != wanted:
            continue
        for form_type in children(document, "DocumentType"):
            for table in children(form_type, "Table"):
                orders = {column.get("oid"): int(column.get("columnOrder", "-1"))
                          for column in children(table, "ExpectedColumn")}
                names = {column.get("oid"): column.get("dataPropertyName", "")
                         for column in children(table, "ExpectedColumn")}
                header = table.get("type", "") == "single"
                for line in children(table, "Line"):
                    fields = children(line, "Field")
                    labels = [field for field in fields if orders.get(field.get("refExpectedColumnId")) == 0]
                    for field in fields:
                        order = orders.get(field.get("refExpectedColumnId"), -1)
                        if header and order != 1:
                            continue
                        name = field.get("dataPropertyName") or names.get(field.get("refExpectedColumnId"), "")
                        if header and labels:
                            name = labels[0].get("dataPropertyName", "")
                        rows.append([table.get("type", ""), int(table.get("section", "0")),
                                     int(line.get("lineOrder", "-1")), name,
                                     field.get("value", ""), field.get("markedState", "NONE"),
                                     field.get("arbType", "")])
    json.dump(rows, sys.stdout)


if __name__ == "__main__":
    main()
