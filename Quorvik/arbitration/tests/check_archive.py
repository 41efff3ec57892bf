#!/usr/bin/env python3
"""Reads a matched-section archive with plistlib and prints what it holds as
JSON, so that the tests compare it with what they wrote."""
import json
import plistlib
import sys

with open(sys.argv[1], "rb") as f:
    data = f.read()
if not data.startswith(b"bplist00"):
    sys.exit("not a binary property list")
root = plistlib.loads(data)
if not isinstance(root, list):
    sys.exit("the root is not an array")
print(json.dumps(root, sort_keys=True))
