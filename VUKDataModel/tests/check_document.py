#!/usr/bin/env python3
"""Reads an XML file with Python's own parser and prints, as JSON, the root's
tag and every element in document order with its tag (namespace dropped), its
attributes and its leading text: an independent reading of what the object
store writes."""
import json
import sys
import xml.etree.ElementTree as ElementTree


def main(path):
    root = ElementTree.parse(path).getroot()
    elements = [
        {"tag": element.tag.split("}", 1)[-1], "attributes": element.attrib, "text": element.text}
        for element in root.iter()
    ]
    json.dump({"root": root.tag, "elements": elements}, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main(sys.argv[1])
