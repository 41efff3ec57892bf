"""Checks the children of a request element against the parameters its
operation takes: names, order and namespace, presence, and the form of each
text (a guid, an integer in its range, a boolean, one of an enumeration's
texts). A service describes each operation's parameters with the helpers
below and hands the request element to `check`."""
import re

_GUID = re.compile(r"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$")
_INTEGER = re.compile(r"^-?[0-9]+$")


class Parameter:
    def __init__(self, name, form, required):
        self.name = name
        self.form = form  # a text check, a list of Parameters (a record) or Items
        self.required = required


class Items:
    """A list parameter: a run of item elements, each holding a record."""

    def __init__(self, name, record):
        self.name = name
        self.record = record


def required(name, form):
    return Parameter(name, form, True)


def optional(name, form):
    return Parameter(name, form, False)


# Text checks: each answers what is wrong with a text, or None.

def text(value):
    return None


def guid(value):
    return None if _GUID.match(value) else "is no guid"


def boolean(value):
    return None if value in ("true", "false") else "is neither true nor false"


def integer(bits):
    low, high = -(1 << (bits - 1)), (1 << (bits - 1)) - 1

    def check(value):
        if not _INTEGER.match(value):
            return "is no integer"
        return None if low <= int(value) <= high else "lies outside the %d-bit range" % bits
    return check


def one_of(*values):
    def check(value):
        return None if value in values else "is none of %s" % ", ".join(values)
    return check


def check(element, parameters, namespace, problems):
    """Appends a line to `problems` for every fault in `element`'s children."""
    _check_record(element, parameters, namespace, element.tag.split("}")[-1], problems)


def _check_record(element, parameters, namespace, path, problems):
    if (element.text or "").strip():
        problems.append("%s has text beside its parameters" % path)
    children = list(element)
    index = 0
    for parameter in parameters:
        child = children[index] if index < len(children) else None
        if child is not None and child.tag == "{%s}%s" % (namespace, parameter.name):
            _check_value(child, parameter.form, namespace, "%s/%s" % (path, parameter.name), problems)
            index += 1
        elif parameter.required:
            problems.append("%s lacks its %s" % (path, parameter.name))
    for child in children[index:]:
        problems.append("%s holds the unexpected %s" % (path, child.tag))


def _check_value(element, form, namespace, path, problems):
    if element.attrib:
        problems.append("%s has attributes %s" % (path, sorted(element.attrib)))
    if isinstance(form, list):
        _check_record(element, form, namespace, path, problems)
    elif isinstance(form, Items):
        if (element.text or "").strip():
            problems.append("%s has text beside its items" % path)
        for item in element:
            if item.tag != "{%s}%s" % (namespace, form.name):
                problems.append("%s holds %s among its %s items" % (path, item.tag, form.name))
            else:
                _check_record(item, form.record, namespace, "%s/%s" % (path, form.name), problems)
    elif len(element):
        problems.append("%s holds elements, not a value" % path)
    else:
        fault = form(element.text or "")
        if fault:
            problems.append("%s %r %s" % (path, element.text or "", fault))
