#!/usr/bin/env python3
"""Checks a serialised request message independently of the code that wrote it.

Usage: check_adb_request.py MESSAGE_FILE EXPECTED_JSON [MESSAGE_FILE EXPECTED_JSON]...

Each MESSAGE_FILE holds a request element as written. EXPECTED_JSON describes it:
  {"element": "{namespace}Name", "content": CONTENT}
where CONTENT is a list of [ "{namespace}child", VALUE ] in document order and
VALUE is the child's exact text (a string), its own CONTENT (a list), or null
for an element with neither text nor children. The message element must carry
the prefix "n" declared for its own namespace on itself. Exits 0 when the
message is as expected, 1 with one line per difference.
"""
import json
import re
import sys
import xml.etree.ElementTree as ET


def split(tag):
    match = re.match(r"^\{(.*)\}(.*)$", tag)
    return match.groups() if match else ("", tag)


def check_content(element, expected, path, problems):
    children = list(element)
    found = [child.tag for child in children]
    wanted = [tag for tag, _ in expected]
    if found != wanted:
        problems.append("%s holds %s, expected %s" % (path, found, wanted))
        return
    if (element.text or "").strip():
        problems.append("%s has text %r beside its children" % (path, element.text))
    for child, (tag, value) in zip(children, expected):
        where = "%s/%s" % (path, split(tag)[1])
        if child.attrib:
            problems.append("%s has attributes %s" % (where, child.attrib))
        if isinstance(value, list):
            check_content(child, value, where, problems)
        elif value is None:
            if len(child) or child.text:
                problems.append("%s is not empty" % where)
        elif len(child) or (child.text or "") != value:
            problems.append("%s reads %r, expected %r" % (where, child.text, value))


def check_message(path, expected):
    with open(path, "rb") as handle:
        raw = handle.read()
    problems = []
    root = ET.fromstring(raw)
    if root.tag != expected["element"]:
        problems.append("message element is %s, expected %s" % (root.tag, expected["element"]))
    namespace, name = split(expected["element"])
    start_tag = raw.decode("utf-8").split(">", 1)[0]
    if not start_tag.startswith("<n:%s " % name) and not start_tag.startswith("<n:%s/" % name):
        problems.append("message element is not written with the prefix n: %r" % start_tag)
    declarations = dict(re.findall(r'xmlns:(\w+)="([^"]*)"', start_tag))
    if declarations.get("n") != namespace:
        problems.append("prefix n is declared as %r, expected %r" % (declarations.get("n"), namespace))
    check_content(root, expected["content"], name, problems)
    return problems


def main(argv):
    if len(argv) < 3 or len(argv) % 2 != 1:
        print(__doc__)
        return 2
    pairs = list(zip(argv[1::2], argv[2::2]))
    failed = False
    for path, expected in pairs:
        for problem in check_message(path, json.loads(expected)):
            print(problem if len(pairs) == 1 else "%s: %s" % (path, problem))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
