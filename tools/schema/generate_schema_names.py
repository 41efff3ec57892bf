#!/usr/bin/env python3
"""Writes the C++ header of a schema property list's column and navigation names.

For every table of the schema the header declares, in namespace
<namespace>::<Table>, one inline function per column named after the column's
mapping name and returning it (the key a record's value is read and set by),
and in <namespace>::<Table>::Navigations one per navigation. A record class
that names a column through them fails to compile when the schema lacks it.

Usage: generate_schema_names.py --schema <file.plist> --namespace <Name> --output <header>
The header is only rewritten when its text changes.
"""

import argparse
import os
import plistlib
import re
import sys

CXX_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t
class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
decltype default delete do double dynamic_cast else enum explicit export extern false float for friend
goto if inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private
protected public register reinterpret_cast requires return short signed sizeof static static_assert
static_cast struct switch template this thread_local throw true try typedef typeid typename union
unsigned using virtual void volatile wchar_t while xor xor_eq
""".split())

IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")


def identifier(name, what):
    if not isinstance(name, str) or not IDENTIFIER.match(name):
        sys.exit("%s %r cannot name a C++ function" % (what, name))
    return name + "_" if name in CXX_KEYWORDS else name


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def header(schema_path, namespace):
    with open(schema_path, "rb") as stream:
        schema = plistlib.load(stream)
    tables = schema.get("tables")
    if not isinstance(tables, dict) or not tables:
        sys.exit("%s: no tables" % schema_path)

    lines = [
        "// Generated from %s by tools/schema/generate_schema_names.py: do not edit."
        % os.path.basename(schema_path),
        "#pragma once",
        "",
        "#include <QString>",
        "",
        "// The names of the schema \"%s\": per table, its columns' mapping names"
        % schema.get("contextName", ""),
        "// and, under Navigations, its navigations' names.",
        "namespace %s {" % identifier(namespace, "namespace"),
    ]
    for table in sorted(tables):
        description = tables[table]
        lines.append("namespace %s {" % identifier(table, "table"))
        seen = set()
        for column in description.get("columns", []):
            name = column.get("mappingName")
            if name is None:
                continue  # a column that is not stored has no key to name
            function = identifier(name, "column of " + table)
            if function in seen:
                sys.exit("%s: column %r of %s appears twice" % (schema_path, name, table))
            seen.add(function)
            lines.append("inline QString %s() { return QStringLiteral(%s); }" % (function, literal(name)))
        navigations = sorted(description.get("navigations", {}))
        if navigations:
            lines.append("namespace Navigations {")
            for name in navigations:
                lines.append(
                    "inline QString %s() { return QStringLiteral(%s); }"
                    % (identifier(name, "navigation of " + table), literal(name)))
            lines.append("} // namespace Navigations")
        lines.append("} // namespace %s" % table)
    lines.append("} // namespace %s" % namespace)
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schema", required=True)
    parser.add_argument("--namespace", required=True)
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()

    text = header(arguments.schema, arguments.namespace)
    try:
        with open(arguments.output, encoding="utf-8") as stream:
            if stream.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(arguments.output)), exist_ok=True)
    temporary = arguments.output + ".tmp"
    with open(temporary, "w", encoding="utf-8") as stream:
        stream.write(text)
    os.replace(temporary, arguments.output)


if __name__ == "__main__":
    main()
