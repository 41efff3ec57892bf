#!/usr/bin/env python3
"""Checks the message types of both SOAP services against their inventory
(adb_inventory.txt), which is written down independently of the descriptor
files and of the code that writes the messages.

Usage:
  check_adb_inventory.py INVENTORY descriptors FILE.adbtypes...
      The descriptor files describe exactly the inventory's types, each of
      the same kind, namespace and element, with the same fields (names,
      order, kinds, occurrence) or enumeration texts, and each service's
      operations in the inventory's order.
  check_adb_inventory.py INVENTORY requests CAPTURED.json
      CAPTURED.json is what the test service answers to "requests": a list of
      {"path", "headers", "body"}. Every request must be a SOAP 1.2 envelope
      whose body holds one element, the request element of an operation of
      the service its path leads to, sent with that operation's SOAP action,
      and whose content is what the inventory gives: element names, order
      and namespaces, required elements present, nothing else, and each text
      in the form of its type.

Exits 0 when nothing is wrong, 1 with one line per fault, 2 on bad usage.
"""
import base64
import json
import re
import sys
import xml.etree.ElementTree as ET

NAMESPACES = {"K": "http://localhost/OstrelWebService", "S": "http://localhost/OstrelStatsService/"}
SERVICES = {"OstrelWebService": "K", "OstrelStatsWebService": "S"}
SERVICE_PATHS = {
    "/ostrelwebservice/ostrelwebservice.asmx": "K", "/ws/Ostrel": "K",
    "/ostrelstatswebservice/ostrelstatswebservice.asmx": "S", "/ws/OstrelStats": "S",
}
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
XSI_NIL = "{http://www.w3.org/2001/XMLSchema-instance}nil"

INTEGER_BITS = {"long": 64, "int": 32, "short": 16}
SCALARS = ("long", "int", "short", "double", "boolean", "string", "dateTime", "base64Binary")
DATE_TIME = re.compile(r"^-?\d{4,}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})?$")
DOUBLE = re.compile(r"^-?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?$")


class Field:
    def __init__(self, name, kind, occurrence):
        self.name = name
        self.kind = kind  # a scalar, "adb_X", or "adb_X[]" / "string[]" for an array's items
        self.occurrence = occurrence  # R, O or N

    def key(self):
        return (self.name, self.kind, self.occurrence)


class MessageType:
    def __init__(self, name, kind, namespace, element):
        self.name = name
        self.kind = kind
        self.namespace = namespace  # K, S or another alias
        self.element = element
        self.fields = []
        self.values = []


# ---- the inventory ------------------------------------------------------------

def read_inventory(path):
    types, operations = {}, {"K": [], "S": []}
    current = None
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "T":
                current = types[words[1]] = MessageType(words[1], words[2], words[3], words[4])
            elif words[0] == "F":
                current.fields.append(Field(words[2], words[3], words[4]))
            elif words[0] == "E":
                current.values.append(words[2])
            elif words[0] == "V":
                pass
            elif words[0] == "OP":
                request, request_ns = words[4].split("@")
                response, response_ns = words[5].split("@")
                operations[words[1][0]].append({
                    "name": words[2], "request": request, "response": response,
                    "request_ns": request_ns, "response_ns": response_ns, "action": words[6].strip('"')})
            else:
                raise ValueError("%s:%d: unknown line %r" % (path, number, line))
    return types, operations


# ---- the descriptor files -----------------------------------------------------

DESCRIPTOR_KINDS = {"element": "element", "record": "record", "array": "array", "enumeration": "enum",
                    "simple": "simple"}
OCCURRENCES = {"required": "R", "optional": "O", "nillable": "N"}


def read_descriptors(paths):
    """The described types (in the inventory's terms) and each service's operation names."""
    types, services = {}, {}
    for path in paths:
        aliases = {}
        current = None
        service = None
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                words = line.split("#", 1)[0].split()
                if not words:
                    continue
                statement, arguments = words[0], words[1:]
                if statement == "namespace":
                    aliases[arguments[0]] = arguments[1]
                elif statement in DESCRIPTOR_KINDS:
                    name = "adb_" + arguments[0]
                    uri = aliases[arguments[1]]
                    alias = next((key for key, value in NAMESPACES.items() if value == uri), uri)
                    kind = DESCRIPTOR_KINDS[statement]
                    element = "-" if kind in ("record", "array") else (
                        arguments[2] if len(arguments) > 2 else arguments[0])
                    current = types[name] = MessageType(name, kind, alias, element)
                    service = None
                elif statement == "field":
                    current.fields.append(Field(arguments[0], descriptor_kind(arguments[1]),
                                                OCCURRENCES[arguments[2]]))
                elif statement == "item":
                    current.fields.append(Field(arguments[0], descriptor_kind(arguments[1]) + "[]", "O"))
                elif statement == "value":
                    current.values.append(arguments[0])
                elif statement == "service":
                    service = services[SERVICES.get(arguments[0], arguments[0])] = []
                    current = None
                elif statement == "operation":
                    service.append(arguments[0])
    for message_type in types.values():
        if message_type.kind == "element" and not message_type.fields:
            message_type.kind = "empty"
    return types, services


def descriptor_kind(kind):
    return kind if kind in SCALARS else "adb_" + kind


def check_descriptors(inventory, operations, paths):
    described, services = read_descriptors(paths)
    problems = []
    for name in sorted(set(inventory) - set(described)):
        problems.append("%s is not described" % name)
    for name in sorted(set(described) - set(inventory)):
        problems.append("%s is described but not in the inventory" % name)
    for name in sorted(set(inventory) & set(described)):
        expected, found = inventory[name], described[name]
        if (expected.kind, expected.element) != (found.kind, found.element):
            problems.append("%s is %s %s, expected %s %s" % (name, found.kind, found.element, expected.kind,
                                                             expected.element))
        if expected.namespace in NAMESPACES and expected.namespace != found.namespace:
            problems.append("%s lies in %s, expected %s" % (name, found.namespace, expected.namespace))
        if [f.key() for f in expected.fields] != [f.key() for f in found.fields]:
            problems.append("%s has fields %s, expected %s" % (name, [f.key() for f in found.fields],
                                                               [f.key() for f in expected.fields]))
        if expected.values != found.values:
            problems.append("%s has values %s, expected %s" % (name, found.values, expected.values))
    for service, expected in operations.items():
        for operation in expected:
            for role in ("request", "response"):
                message_type = inventory.get(operation[role])
                if message_type is None or message_type.namespace != operation[role + "_ns"]:
                    problems.append("the %s of %s is no type of %s" % (role, operation["name"], operation[role + "_ns"]))
            separator = "" if NAMESPACES[service].endswith("/") else "/"
            if operation["action"] != NAMESPACES[service] + separator + operation["name"]:
                problems.append("%s has the action %s" % (operation["name"], operation["action"]))
        found = services.get(service)
        if found != [operation["name"] for operation in expected]:
            problems.append("service %s describes %s, expected %s" % (
                service, found, [operation["name"] for operation in expected]))
    return problems


# ---- captured requests --------------------------------------------------------

def action_of(headers):
    for name, value in headers:
        if name.lower() == "content-type":
            match = re.search(r'action="([^"]*)"', value) or re.search(r"action=([^;\s]+)", value)
            return match.group(1) if match else None
    return None


class RequestChecker:
    def __init__(self, types, operations):
        self.types = types
        self.operations = operations
        self.problems = []

    def fault(self, where, problem):
        self.problems.append("%s: %s" % (where, problem))

    def check(self, number, entry):
        where = "request %d" % number
        service = SERVICE_PATHS.get(entry.get("path"))
        if service is None:
            self.fault(where, "sent to %r, which is no service" % entry.get("path"))
            return
        try:
            envelope = ET.fromstring(entry["body"].encode("utf-8"))
        except ET.ParseError as error:
            self.fault(where, "is no XML: %s" % error)
            return
        body = envelope.find("{%s}Body" % SOAP12)
        if envelope.tag != "{%s}Envelope" % SOAP12 or body is None:
            self.fault(where, "is no SOAP 1.2 envelope with a body")
            return
        if len(body) != 1:
            self.fault(where, "the body holds %d elements" % len(body))
            return
        element = body[0]
        operation = next((operation for operation in self.operations[service]
                          if element.tag == self.qualified(self.types[operation["request"]],
                                                           self.types[operation["request"]].element)), None)
        if operation is None:
            self.fault(where, "%s is the request of no operation of %s" % (element.tag, service))
            return
        where = "request %d %s" % (number, operation["name"])
        if action_of(entry.get("headers", [])) != operation["action"]:
            self.fault(where, "sent with the action %r, expected %r" % (action_of(entry.get("headers", [])),
                                                                        operation["action"]))
        self.check_fields(element, self.types[operation["request"]], where)

    @staticmethod
    def qualified(message_type, name):
        return "{%s}%s" % (NAMESPACES.get(message_type.namespace, message_type.namespace), name)

    def check_fields(self, element, message_type, path):
        if (element.text or "").strip():
            self.fault(path, "has text beside its elements")
        children = list(element)
        index = 0
        for field in message_type.fields:
            child = children[index] if index < len(children) else None
            if child is not None and child.tag == self.qualified(message_type, field.name):
                self.check_value(child, field, "%s/%s" % (path, field.name))
                index += 1
            elif field.occurrence == "R":
                self.fault(path, "lacks %s before %s" % (field.name, child.tag if child is not None else "its end"))
        for child in children[index:]:
            self.fault(path, "holds %s where the inventory has no element" % child.tag)

    def check_value(self, element, field, path):
        if field.kind in SCALARS:
            self.check_scalar(element, field, path)
            return
        nested = self.types[field.kind]
        if nested.kind in ("enum", "simple"):
            self.check_plain(element, path)
            if nested.kind == "enum" and (element.text or "") not in nested.values:
                self.fault(path, "%r is none of %s" % (element.text, nested.values))
        elif nested.kind == "array":
            self.check_items(element, nested, path)
        else:
            self.check_fields(element, nested, path)

    def check_items(self, element, array, path):
        if (element.text or "").strip():
            self.fault(path, "has text beside its items")
        item = array.fields[0]
        for position, child in enumerate(element):
            where = "%s/%s[%d]" % (path, item.name, position)
            if child.tag != self.qualified(array, item.name):
                self.fault(where, "is %s, not an item" % child.tag)
            elif item.kind == "string[]":
                self.check_plain(child, where)
            else:
                self.check_fields(child, self.types[item.kind[:-2]], where)

    def check_plain(self, element, path):
        if len(element):
            self.fault(path, "holds elements")
        if element.attrib:
            self.fault(path, "has attributes %s" % element.attrib)

    def check_scalar(self, element, field, path):
        if len(element):
            self.fault(path, "holds elements")
            return
        text = element.text or ""
        if field.occurrence == "N" and not text:
            if element.attrib != {XSI_NIL: "1"}:
                self.fault(path, "is empty without xsi:nil=\"1\" alone: %s" % element.attrib)
            return
        if element.attrib:
            self.fault(path, "has attributes %s" % element.attrib)
        problem = text_problem(field.kind, text)
        if problem:
            self.fault(path, "%r %s" % (text, problem))


def text_problem(kind, text):
    if kind in INTEGER_BITS:
        bits = INTEGER_BITS[kind]
        if not re.match(r"^-?\d+$", text):
            return "is no integer"
        if not -(1 << (bits - 1)) <= int(text) < (1 << (bits - 1)):
            return "lies outside the %d-bit range" % bits
    elif kind == "double" and not DOUBLE.match(text):
        return "is no decimal number"
    elif kind == "boolean" and text not in ("true", "false"):
        return "is neither true nor false"
    elif kind == "dateTime" and not DATE_TIME.match(text):
        return "is no date-time"
    elif kind == "base64Binary":
        try:
            base64.b64decode(text, validate=True)
        except ValueError:
            return "is no base64 text"
    return None


def main(argv):
    if len(argv) < 4 or argv[2] not in ("descriptors", "requests"):
        print(__doc__)
        return 2
    types, operations = read_inventory(argv[1])
    if argv[2] == "descriptors":
        problems = check_descriptors(types, operations, argv[3:])
    else:
        with open(argv[3], encoding="utf-8") as handle:
            captured = json.load(handle)
        checker = RequestChecker(types, operations)
        if not captured:
            checker.problems.append("no request was captured")
        for number, entry in enumerate(captured):
            checker.check(number, entry)
        problems = checker.problems
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
