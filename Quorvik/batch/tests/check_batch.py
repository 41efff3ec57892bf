#!/usr/bin/env python3
"""Reads a batch file with Python's own XML parser, independently of the
application's reader, and prints a JSON summary of what it holds: the Batch
and Keyer attributes, and per document its form types, their tables with the
columns' data names (by column order) and per line its values by column data
name. Problems with the nesting or the keys that tie children to their
parents are listed under "errors"."""
import json
import sys
import xml.etree.ElementTree as ElementTree

NESTING = {
    "Batch": {"Document", "Keyer", "KeyingSession"},
    "Document": {"DocumentType"},
    "DocumentType": {"Table"},
    "Table": {"ExpectedColumn", "Line"},
    "Line": {"Field"},
    "Field": {"Audit", "Coords"},
}
# child table -> (child key attribute, parent key attribute)
KEYS = {
    "Document": ("batchId", "batchId"),
    "Keyer": ("batchId", "batchId"),
    "DocumentType": ("documentId", "documentId"),
    "Table": ("documentTypeId", "documentTypeId"),
    "ExpectedColumn": ("tableId", "tableId"),
    "Line": ("tableId", "tableId"),
    "Field": ("lineId", "lineId"),
    "Audit": ("fieldId", "fieldId"),
    "Coords": ("fieldId", "fieldId"),
}


def local(tag):
    return tag.split("}", 1)[-1]


def check_tree(element, errors):
    for child in element:
        tag = local(child.tag)
        parent = local(element.tag)
        if tag not in NESTING.get(parent, set()):
            errors.append("%s inside %s" % (tag, parent))
        elif child.get(KEYS[tag][0]) != element.get(KEYS[tag][1]):
            errors.append("%s key %s under %s key %s" % (tag, child.get(KEYS[tag][0]), parent, element.get(KEYS[tag][1])))
        check_tree(child, errors)


def table_summary(table):
    columns = sorted((c for c in table if local(c.tag) == "ExpectedColumn"), key=lambda c: int(c.get("columnOrder", "0")))
    names = {c.get("oid"): c.get("dataPropertyName") for c in columns}
    lines = []
    for line in sorted((l for l in table if local(l.tag) == "Line"), key=lambda l: int(l.get("lineOrder", "0"))):
        values = {names.get(f.get("refExpectedColumnId"), "?"): f.get("value") for f in line}
        lines.append({"lineOrder": int(line.get("lineOrder")), "values": values})
    return {"type": table.get("type"), "section": int(table.get("section", "0")),
            "columns": [c.get("dataPropertyName") for c in columns], "lines": lines}


def main(path):
    root = ElementTree.parse(path).getroot()
    errors = []
    children = [local(child.tag) for child in root]
    if children[:1] != ["Batch"] or children.count("Batch") != 1:
        errors.append("the root holds %s" % children)
    if any(tag not in ("Batch", "ArbitrationPair") for tag in children):
        errors.append("unexpected element in the root: %s" % children)
    batch = root.find("{*}Batch")
    documents = []
    if batch is not None:
        check_tree(batch, errors)
        for document in batch.findall("{*}Document"):
            types = [{"name": t.get("name"), "tables": [table_summary(table) for table in t.findall("{*}Table")]}
                     for t in document.findall("{*}DocumentType")]
            documents.append({"imageName": document.get("imageName"), "currentType": document.get("currentType"),
                              "complete": document.get("complete"), "types": types})
    summary = {
        "root": root.tag,
        "batch": dict(batch.attrib) if batch is not None else None,
        "keyers": [dict(k.attrib) for k in batch.findall("{*}Keyer")] if batch is not None else [],
        "documents": documents,
        "errors": errors,
    }
    json.dump(summary, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main(sys.argv[1])
