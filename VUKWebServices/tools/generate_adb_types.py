#!/usr/bin/env python3
"""Generates the exported adb_{T}_{op} functions of the SOAP message types,
and the stub and operations of each service.

Every message type is described once, in a descriptor file (*.adbtypes); this
script turns each type into a header and a source of thin functions that hand
their work to the one message rule (VUKAdbRule.h) together with the type's
descriptor constant. Adding a type is adding its lines to a descriptor file.
A service described in the same file gets its stub factory and, for each of
its operations whose request and response types are described, a blocking
operation, a non-blocking one and a wrapper, each a line over the one
operation rule (VUKAdbOperation.h).

Usage:
  generate_adb_types.py --source-root DIR --output-root DIR
                        [--reference FILE]... [--list-outputs | --count] FILE...

Each FILE's types are written to OUTPUT_ROOT/<FILE's folder below
SOURCE_ROOT>/adb_<T>.h and .cpp, with <stem>MessageTypes.h including all of
that file's headers; a service S to axis2_stub_S.h/.cpp (factory, blocking
and non-blocking operations), VUKW_axis2_stub_S.h/.cpp (wrappers) and
SOperations.h (their shared constants, and the operations with message
types as the list macro VUK_ADB_OPERATIONS_S(X)). A --reference file's types
may be named by FILE's types but are not written (they belong to another
build). --list-outputs prints the files that would be written, as one CMake
list, and writes nothing. Files whose content would not change are left
alone.

Descriptor files, one statement per line, "#" starting a comment:
  namespace <alias> <uri>
  element <Type> <alias> [<element name>]   request or response element
  record <Type> <alias>                     complex type
  array <Type> <alias>                      list of items
  enumeration <Type> <alias> [<own name>]   text value from a fixed list
  simple <Type> <alias> [<own name>]        text value (the guid type)
followed, for the type just begun, by
  field <element name> <kind> <required|optional|nillable>
  item <element name> <string|record type>  (arrays: exactly one)
  value <text>                              (enumerations, in number order)
where <kind> is long, int, short, double, boolean, string, dateTime,
base64Binary or the name of an enumeration, simple, record or array type.
  service <Service> <alias> <default endpoint>
followed by
  operation <name>                          (in the description's order)
  completion_log_name <name>                (at most once; see below)
An operation's request type is the element type <name>, its response type
<name>Response (either file may describe them, in any namespace: the types
say where their elements lie, the service only where its operations are
named). An operation with neither is named in the description only, until
its types are described. A non-blocking completion logs a reply it cannot
read under the response type's name (adb_<name>Response), or under the
completion_log_name when the service has one.

--count prints, instead of writing, how many message types the FILEs
describe and how many functions they export (the types' adb_ functions, and
the stubs' factories, operations, completions and wrappers).
"""
import argparse
import os
import re
import sys

TYPE_KINDS = ("element", "record", "array", "enumeration", "simple")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")

# kind -> (descriptor enumerator, C++ type of getters and setters)
VALUE_KINDS = {
    "long": ("Long", "std::int64_t"),
    "int": ("Int", "std::int32_t"),
    "short": ("Short", "std::int16_t"),
    "double": ("Double", "double"),
    "boolean": ("Boolean", "bool"),
    "string": ("String", "const char *"),
    "dateTime": ("DateTime", "VUKSoapDateTime *"),
    "base64Binary": ("Base64Binary", "VUKSoapBase64Binary *"),
}
INTEGER_KINDS = ("long", "int", "short", "boolean")

# Which occurrences each kind of field may have.
ALLOWED_OCCURRENCES = {
    "long": ("required",),
    "int": ("required",),
    "short": ("required",),
    "double": ("required",),
    "boolean": ("required",),
    "string": ("optional",),
    "base64Binary": ("optional",),
    "dateTime": ("required", "nillable"),
    "array": ("optional",),
    "record": ("required", "optional"),
    "enumeration": ("required",),
    "simple": ("required",),
}


class DescriptorError(Exception):
    pass


class Field:
    def __init__(self, name, kind, occurrence, line):
        self.name = name
        self.kind = kind  # a value kind or a type name
        self.occurrence = occurrence
        self.line = line
        self.type = None  # the MessageType, for fields of a message type


class MessageType:
    def __init__(self, name, kind, namespace, local_name, path, line):
        self.name = name
        self.kind = kind
        self.namespace = namespace
        self.local_name = local_name
        self.path = path
        self.line = line
        self.fields = []
        self.values = []

    @property
    def handle(self):
        return "adb_%s_t" % self.name

    @property
    def descriptor(self):
        return "kVUKAdbType_%s" % self.name

    @property
    def is_simple(self):
        return self.kind in ("enumeration", "simple")

    def where(self):
        return "%s:%d" % (self.path, self.line)


class Service:
    def __init__(self, name, namespace, endpoint, path, line):
        self.name = name
        self.namespace = namespace
        self.endpoint = endpoint
        self.path = path
        self.line = line
        self.operations = []  # Operation, in the description's order
        self.completion_log_name = None  # what completions name an unreadable reply by; None: the response type

    def where(self):
        return "%s:%d" % (self.path, self.line)


class Operation:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.request = None  # the MessageTypes, once resolved; None for an operation described later
        self.response = None

    @property
    def has_types(self):
        return self.request is not None


def parse_descriptor_file(path):
    """The file's message types and services."""
    namespaces = {}
    types = []
    services = []
    current = None
    service = None
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            where = "%s:%d" % (path, number)
            statement, arguments = words[0], words[1:]
            if statement == "namespace":
                if len(arguments) != 2:
                    raise DescriptorError("%s: namespace takes an alias and a URI" % where)
                namespaces[arguments[0]] = arguments[1]
            elif statement in TYPE_KINDS:
                current = parse_type(statement, arguments, namespaces, path, number)
                service = None
                types.append(current)
            elif statement == "service":
                service = parse_service(arguments, namespaces, path, number)
                current = None
                services.append(service)
            elif statement == "operation":
                if service is None or len(arguments) != 1 or not IDENTIFIER.match(arguments[0]):
                    raise DescriptorError("%s: operation <name> belongs to a service" % where)
                if any(operation.name == arguments[0] for operation in service.operations):
                    raise DescriptorError("%s: %s has two operations named %s" % (where, service.name, arguments[0]))
                service.operations.append(Operation(arguments[0], number))
            elif statement == "completion_log_name":
                if service is None or len(arguments) != 1 or not IDENTIFIER.match(arguments[0]):
                    raise DescriptorError("%s: completion_log_name <name> belongs to a service" % where)
                if service.completion_log_name is not None:
                    raise DescriptorError("%s: %s has a completion_log_name already" % (where, service.name))
                service.completion_log_name = arguments[0]
            elif statement in ("field", "item", "value"):
                if current is None:
                    raise DescriptorError("%s: %s outside a type" % (where, statement))
                parse_member(current, statement, arguments, number, where)
            else:
                raise DescriptorError("%s: unknown statement %r" % (where, statement))
    return types, services


def parse_service(arguments, namespaces, path, number):
    where = "%s:%d" % (path, number)
    if len(arguments) != 3:
        raise DescriptorError("%s: service takes a name, a namespace alias and the default endpoint" % where)
    name, alias, endpoint = arguments
    if not IDENTIFIER.match(name):
        raise DescriptorError("%s: %r is not a valid service name" % (where, name))
    if alias not in namespaces:
        raise DescriptorError("%s: namespace alias %r is not declared above" % (where, alias))
    if not endpoint.startswith("https://"):
        raise DescriptorError("%s: the default endpoint must be an https address" % where)
    return Service(name, namespaces[alias], endpoint, path, number)


def parse_type(kind, arguments, namespaces, path, number):
    where = "%s:%d" % (path, number)
    with_name = kind in ("element", "enumeration", "simple")
    if len(arguments) not in ((2, 3) if with_name else (2,)):
        raise DescriptorError("%s: %s takes a type name and a namespace alias%s"
                              % (where, kind, " and an optional name" if with_name else ""))
    name, alias = arguments[0], arguments[1]
    if not IDENTIFIER.match(name):
        raise DescriptorError("%s: %r is not a valid type name" % (where, name))
    if alias not in namespaces:
        raise DescriptorError("%s: namespace alias %r is not declared above" % (where, alias))
    local_name = arguments[2] if len(arguments) == 3 else (name if with_name else "")
    return MessageType(name, kind, namespaces[alias], local_name, path, number)


def parse_member(message_type, statement, arguments, number, where):
    if statement == "value":
        if message_type.kind != "enumeration" or len(arguments) != 1:
            raise DescriptorError("%s: value takes one text, in an enumeration" % where)
        message_type.values.append(arguments[0])
        return
    if statement == "item":
        if message_type.kind != "array" or len(arguments) != 2 or message_type.fields:
            raise DescriptorError("%s: an array has exactly one item: item <name> <kind>" % where)
        arguments = arguments + ["optional"]
    elif message_type.kind not in ("element", "record") or len(arguments) != 3:
        raise DescriptorError("%s: field <name> <kind> <occurrence> belongs to an element or a record" % where)
    name, kind, occurrence = arguments
    if not IDENTIFIER.match(name):
        raise DescriptorError("%s: %r is not a valid element name" % (where, name))
    if any(field.name == name for field in message_type.fields):
        raise DescriptorError("%s: %s has two fields named %s" % (where, message_type.name, name))
    if occurrence not in ("required", "optional", "nillable"):
        raise DescriptorError("%s: unknown occurrence %r" % (where, occurrence))
    message_type.fields.append(Field(name, kind, occurrence, number))


def resolve(all_types):
    by_name = {}
    for message_type in all_types:
        if message_type.name in by_name:
            raise DescriptorError("%s: type %s is described twice (first at %s)"
                                  % (message_type.where(), message_type.name, by_name[message_type.name].where()))
        by_name[message_type.name] = message_type
    for message_type in all_types:
        check_type(message_type)
        for field in message_type.fields:
            resolve_field(message_type, field, by_name)


def resolve_services(services, all_types):
    by_name = {message_type.name: message_type for message_type in all_types}
    for service in services:
        for operation in service.operations:
            where = "%s:%d" % (service.path, operation.line)
            request = by_name.get(operation.name)
            response = by_name.get(operation.name + "Response")
            if request is None and response is None:
                continue
            if request is None or response is None:
                raise DescriptorError("%s: operation %s needs both %s and %sResponse described"
                                      % (where, operation.name, operation.name, operation.name))
            for message_type in (request, response):
                if message_type.kind != "element":
                    raise DescriptorError("%s: %s of operation %s is no element type"
                                          % (where, message_type.name, operation.name))
            operation.request = request
            operation.response = response


def check_service_names(services_by_file):
    seen = {}
    for services in services_by_file.values():
        for service in services:
            if service.name in seen:
                raise DescriptorError("%s: service %s is described twice (first at %s)"
                                      % (service.where(), service.name, seen[service.name].where()))
            seen[service.name] = service


def check_type(message_type):
    if message_type.kind == "array" and len(message_type.fields) != 1:
        raise DescriptorError("%s: array %s needs one item" % (message_type.where(), message_type.name))
    if message_type.kind == "enumeration" and not message_type.values:
        raise DescriptorError("%s: enumeration %s has no values" % (message_type.where(), message_type.name))
    if message_type.kind == "record" and not message_type.fields:
        raise DescriptorError("%s: record %s has no fields" % (message_type.where(), message_type.name))
    if message_type.is_simple:
        # The one value field of a simple type is named after the type and
        # refuses no text.
        message_type.fields = [Field(message_type.name, "string", "required", message_type.line)]


def resolve_field(message_type, field, by_name):
    where = "%s:%d" % (message_type.path, field.line)
    if field.kind in VALUE_KINDS:
        category = field.kind
    elif field.kind in by_name:
        field.type = by_name[field.kind]
        category = field.type.kind
        if category == "element":
            raise DescriptorError("%s: element type %s cannot be a field" % (where, field.kind))
    else:
        raise DescriptorError("%s: unknown kind %r" % (where, field.kind))
    if message_type.kind == "array":
        if category not in ("string", "record"):
            raise DescriptorError("%s: array items are strings or records" % where)
        return
    if message_type.is_simple:
        return
    if field.occurrence not in ALLOWED_OCCURRENCES[category]:
        raise DescriptorError("%s: a %s field cannot be %s" % (where, category, field.occurrence))


# ---- C++ text ---------------------------------------------------------------

def cpp_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def value_type(field):
    """The C++ type a field's getter gives and its setter takes."""
    if field.type is not None:
        return field.type.handle + " *"
    return VALUE_KINDS[field.kind][1]


def descriptor_kind(field):
    return "Object" if field.type is not None else VALUE_KINDS[field.kind][0]


OCCURRENCES = {"required": "Required", "optional": "Optional", "nillable": "Nillable"}
TYPE_KIND_ENUMERATORS = {"element": "Element", "record": "Record", "array": "Array",
                         "enumeration": "Enumeration", "simple": "Simple"}


class Writer:
    """Writes the declarations (header) and definitions (source) of one type."""

    OBJECT = "object"

    def __init__(self, message_type):
        self.type = message_type
        self.declarations = []
        self.definitions = []

    def function(self, result, name, parameters, body):
        signature = "%s %s_%s(%s)" % (result, "adb_" + self.type.name, name, ", ".join(parameters))
        signature = signature.replace("* ", "*")
        self.declarations.append(signature + ";")
        self.definitions.append(signature + "\n{\n" + "".join("    %s\n" % line for line in body) + "}\n")

    def object_parameters(self, *more):
        return ["%s *%s" % (self.type.handle, self.OBJECT), "VUKSoapEnvironment *env"] + list(more)

    def object_argument(self):
        return "VUKAdbCall(env), VUKAdbHandle::object(%s)" % self.OBJECT

    # -- functions of every type

    def write(self):
        t = self.type
        self.function(t.handle + " *", "create", ["VUKSoapEnvironment *env"],
                      ["return VUKAdbHandle::to<%s>(VUKAdbLifecycle::create(VUKAdbCall(env), %s));"
                       % (t.handle, t.descriptor)])
        self.write_create_with_values()
        self.function("VUKSoapStatus", "free", self.object_parameters(),
                      ["return VUKAdbLifecycle::free(%s);" % self.object_argument()])
        self.write_free_popping_value()
        for index, field in enumerate(t.fields):
            self.write_field(index, field)
        if t.kind == "array":
            self.write_items()
        if t.is_simple:
            self.write_simple()
        self.write_serialize()
        self.function("VUKSoapStatus", "deserialize",
                      self.object_parameters("VUKSoapNode **node", "bool *isEarlyNodeValid",
                                             "bool dontCareMinOccurs"),
                      ["return VUKAdbReader::deserialize(%s, node, dontCareMinOccurs);" % self.object_argument()])
        self.function("bool", "is_particle", ["void"], ["return false;"])
        self.function("void", "declare_parent_namespaces",
                      self.object_parameters("VUKSoapElement *parentElement", "VUKAdbNamespaceMap *namespaces",
                                             "int *nextNamespaceIndex"),
                      ["// Every value is written inside its own field's tags: nothing to declare."])

    def write_create_with_values(self):
        t = self.type
        parameters = ["VUKSoapEnvironment *env"]
        body = ["VUKAdbObjectBuilder builder(VUKAdbCall(env), %s);" % t.descriptor]
        for index, field in enumerate(t.fields):
            argument = field.name + "Value"
            if t.kind == "array":
                parameters.append("VUKAdbArrayList *%s" % argument)
                body.append("builder.setList(0, %s);" % argument)
                continue
            parameters.append("%s %s" % (value_type(field), argument))
            body.append("builder.%s(%d, %s);" % (self.setter(field), index, self.stored(field, argument)))
        body.append("return VUKAdbHandle::to<%s>(builder.release());" % t.handle)
        self.function(t.handle + " *", "create_with_values", parameters, body)

    @staticmethod
    def setter(field):
        """The name of the setter, of the builder and of the field access alike."""
        if field.type is not None:
            return "setObject"
        return {"double": "setReal", "string": "setText", "dateTime": "setDateTime",
                "base64Binary": "setBase64Binary"}.get(field.kind, "setInteger")

    @staticmethod
    def stored(field, argument):
        if field.type is not None:
            return "VUKAdbHandle::object(%s)" % argument
        if field.kind == "boolean":
            return "%s ? 1 : 0" % argument
        return argument

    def write_free_popping_value(self):
        t = self.type
        parameters = self.object_parameters()
        call = self.object_argument()
        if not t.fields:
            self.function("void *", "free_popping_value", parameters,
                          ["return VUKAdbLifecycle::popNothing(%s);" % call])
            return
        first = t.fields[0]
        if t.kind == "array":
            result, body = "VUKAdbArrayList *", "return VUKAdbLifecycle::popList(%s);" % call
        elif first.type is not None:
            result = first.type.handle + " *"
            body = "return VUKAdbHandle::to<%s>(VUKAdbLifecycle::popObject(%s));" % (first.type.handle, call)
        elif first.kind == "string":
            result, body = "char *", "return VUKAdbLifecycle::popText(%s);" % call
        elif first.kind == "double":
            result, body = "double", "return VUKAdbLifecycle::popReal(%s);" % call
        elif first.kind in INTEGER_KINDS:
            result = value_type(first)
            body = "return %s;" % self.narrowed(first, "VUKAdbLifecycle::popInteger(%s)" % call)
        else:
            getter = {"dateTime": "popDateTime", "base64Binary": "popBase64Binary"}[first.kind]
            result, body = value_type(first), "return VUKAdbLifecycle::%s(%s);" % (getter, call)
        self.function(result, "free_popping_value", parameters, [body])

    @staticmethod
    def narrowed(field, expression):
        if field.kind == "boolean":
            return "%s != 0" % expression
        if field.kind == "long":
            return expression
        return "static_cast<%s>(%s)" % (VALUE_KINDS[field.kind][1], expression)

    # -- per field

    def write_field(self, index, field):
        t = self.type
        name = field.name
        call = self.object_argument()
        if t.kind == "array":
            result, getter = "VUKAdbArrayList *", "return VUKAdbFieldAccess::list(%s, 0);" % call
            setter_type, setter = "VUKAdbArrayList *", "VUKAdbFieldAccess::setList(%s, 0, value)" % call
        else:
            result = value_type(field)
            getter = "return %s;" % self.field_getter(field, index, call)
            setter_type = result
            setter = "VUKAdbFieldAccess::%s(%s, %d, %s)" % (self.setter(field), call, index,
                                                            self.stored(field, "value"))
        self.function(result, "get_" + name, self.object_parameters(), [getter])
        self.function(result, "get_property%d" % (index + 1), self.object_parameters(),
                      ["return adb_%s_get_%s(%s, env);" % (t.name, name, self.OBJECT)])
        self.function("VUKSoapStatus", "set_" + name, self.object_parameters("%s value" % setter_type),
                      ["return %s;" % setter])
        for operation in ("reset_" + name, "set_%s_nil" % name):
            self.function("VUKSoapStatus", operation, self.object_parameters(),
                          ["return VUKAdbFieldAccess::reset(%s, %d);" % (call, index)])
        self.function("bool", "is_%s_nil" % name, self.object_parameters(),
                      ["return VUKAdbFieldAccess::isNil(%s, %d);" % (call, index)])

    def field_getter(self, field, index, call):
        if field.type is not None:
            return "VUKAdbHandle::to<%s>(VUKAdbFieldAccess::object(%s, %d))" % (field.type.handle, call, index)
        if field.kind in INTEGER_KINDS:
            return self.narrowed(field, "VUKAdbFieldAccess::integer(%s, %d)" % (call, index))
        accessor = {"double": "real", "string": "text", "dateTime": "dateTime",
                    "base64Binary": "base64Binary"}[field.kind]
        return "VUKAdbFieldAccess::%s(%s, %d)" % (accessor, call, index)

    # -- arrays

    def write_items(self):
        item = self.type.fields[0]
        name = item.name
        call = self.object_argument()
        if item.type is None:
            item_type = "const char *"
            at = "return VUKAdbArrayAccess::textAt(%s, index);" % call
            set_at = "return VUKAdbArrayAccess::setTextAt(%s, index, item);" % call
            add = "return VUKAdbArrayAccess::addText(%s, item);" % call
        else:
            item_type = item.type.handle + " *"
            at = "return VUKAdbHandle::to<%s>(VUKAdbArrayAccess::objectAt(%s, index));" % (item.type.handle, call)
            set_at = "return VUKAdbArrayAccess::setObjectAt(%s, index, VUKAdbHandle::object(item));" % call
            add = "return VUKAdbArrayAccess::addObject(%s, VUKAdbHandle::object(item));" % call
        self.function(item_type, "get_%s_at" % name, self.object_parameters("int index"), [at])
        self.function("VUKSoapStatus", "set_%s_at" % name, self.object_parameters("int index", item_type + " item"),
                      [set_at])
        self.function("VUKSoapStatus", "add_" + name, self.object_parameters(item_type + " item"), [add])
        self.function("int", "sizeof_" + name, self.object_parameters(),
                      ["return VUKAdbArrayAccess::size(%s);" % call])
        for operation in ("set_%s_nil_at" % name, "remove_%s_at" % name):
            self.function("VUKSoapStatus", operation, self.object_parameters("int index"),
                          ["return VUKAdbArrayAccess::setEmptyAt(%s, index);" % call])
        self.function("bool", "is_%s_nil_at" % name, self.object_parameters("int index"),
                      ["return VUKAdbArrayAccess::isEmptyAt(%s, index);" % call])

    # -- enumerations and the guid type

    def write_simple(self):
        call = self.object_argument()
        self.function("VUKSoapStatus", "deserialize_from_string",
                      self.object_parameters("const char *text", "VUKSoapNode *parent"),
                      ["return VUKAdbSimpleValue::fromString(%s, text);" % call])
        self.function("char *", "serialize_to_string", self.object_parameters(),
                      ["return VUKAdbSimpleValue::toString(%s);" % call])
        if self.type.kind == "enumeration":
            name = self.type.name
            self.function("int", "get_%s_enum" % name, self.object_parameters(),
                          ["return VUKAdbSimpleValue::enumerationNumber(%s);" % call])
            self.function("VUKSoapStatus", "set_%s_enum" % name, self.object_parameters("int number"),
                          ["return VUKAdbSimpleValue::setEnumerationNumber(%s, number);" % call])

    def write_serialize(self):
        call = self.object_argument()
        parameters = self.object_parameters("VUKSoapNode *parent", "VUKSoapElement *parentElement",
                                            "bool parentTagClosed", "VUKAdbNamespaceMap *namespaces",
                                            "int *nextNamespaceIndex")
        if self.type.kind == "element":
            body = ["// A message is a new element of its own, whatever the caller passes.",
                    "return VUKAdbWriter::serializeMessage(%s);" % call]
        else:
            body = ["return VUKAdbWriter::serializeNested(%s, parent, parentElement, parentTagClosed, namespaces, "
                    "nextNamespaceIndex);" % call]
        self.function("VUKSoapNode *", "serialize", parameters, body)

    # -- the descriptor constant

    def descriptor_definition(self):
        t = self.type
        lines = ["namespace {", ""]
        fields = "{}"
        if t.fields:
            # Named after the type: a unity build compiles many of these sources as one.
            fields = t.descriptor + "Fields"
            lines.append("constexpr VUKAdbFieldDescriptor %s[] = {" % fields)
            for field in t.fields:
                target = "&" + field.type.descriptor if field.type is not None else "nullptr"
                lines.append("    {%s, VUKAdbValueKind::%s, VUKAdbOccurrence::%s, %s},"
                             % (cpp_string(field.name), descriptor_kind(field), OCCURRENCES[field.occurrence],
                                target))
            lines.append("};")
        texts = "{}"
        if t.values:
            texts = t.descriptor + "Texts"
            lines.append("constexpr std::string_view %s[] = {%s};"
                         % (texts, ", ".join(cpp_string(value) for value in t.values)))
        lines += ["", "} // namespace", ""]
        lines.append("constinit const VUKAdbTypeDescriptor %s{%s, VUKAdbTypeKind::%s, %s, %s, %s, %s};"
                     % (t.descriptor, cpp_string(t.name), TYPE_KIND_ENUMERATORS[t.kind], cpp_string(t.namespace),
                        cpp_string(t.local_name), fields, texts))
        return "\n".join(lines) + "\n"


def referenced_types(message_type):
    seen = []
    for field in message_type.fields:
        if field.type is not None and field.type is not message_type and field.type not in seen:
            seen.append(field.type)
    return seen


def banner(message_type, source_root):
    return ("// Generated by VUKWebServices/tools/generate_adb_types.py from %s:\n"
            "// change the descriptor, not this file.\n"
            % os.path.relpath(message_type.path, source_root))


def header_text(message_type, writer, source_root):
    includes = ['#include "VUKAdbDeclarations.h"']
    includes += ['#include "adb_%s.h"' % other.name for other in referenced_types(message_type)]
    lines = [banner(message_type, source_root), "#pragma once", ""] + sorted(includes) + [
        "",
        "typedef struct adb_%s %s;" % (message_type.name, message_type.handle),
        "",
        "// The type's descriptor, for the generated functions of the types that hold it.",
        "extern const VUKAdbTypeDescriptor %s;" % message_type.descriptor,
        "",
        'extern "C" {',
        "",
    ] + writer.declarations + ["", '} // extern "C"', ""]
    return "\n".join(lines)


def source_text(message_type, writer, source_root):
    lines = [banner(message_type, source_root),
             '#include "adb_%s.h"' % message_type.name,
             "",
             '#include "VUKAdbRule.h"',
             "",
             "#include <string_view>",
             "",
             writer.descriptor_definition()]
    lines += ["\n".join(writer.definitions)]
    return "\n".join(lines)


def umbrella_text(path, message_types, source_root):
    lines = ["// Generated by VUKWebServices/tools/generate_adb_types.py from %s:" % os.path.relpath(path, source_root),
             "// every message type that file describes.",
             "#pragma once",
             ""]
    lines += ['#include "adb_%s.h"' % message_type.name for message_type in sorted(message_types, key=lambda t: t.name)]
    return "\n".join(lines) + "\n"


# ---- service stubs and operations ---------------------------------------------

class ServiceWriter:
    """Writes the stub factory, the operations and the wrappers of one service."""

    # create, populate and the endpoint; per operation with types the blocking
    # operation, the start, the completion and the wrapper (the error
    # callback stays inside the stub's source).
    EXPORTED_PER_SERVICE = 3
    EXPORTED_PER_OPERATION = 4

    def __init__(self, service, source_root):
        self.service = service
        self.source_root = source_root
        self.typed = [operation for operation in service.operations if operation.has_types]
        self.untyped = [operation for operation in service.operations if not operation.has_types]

    @property
    def constants(self):
        return "VUKAdbService_%s" % self.service.name

    def fallback_action(self, operation):
        separator = "" if self.service.namespace.endswith("/") else "/"
        return self.service.namespace + separator + operation.name

    def banner(self):
        return ("// Generated by VUKWebServices/tools/generate_adb_types.py from %s:\n"
                "// change the descriptor, not this file.\n"
                % os.path.relpath(self.service.path, self.source_root))

    def type_includes(self):
        names = []
        for operation in self.typed:
            for message_type in (operation.request, operation.response):
                if message_type.name not in names:
                    names.append(message_type.name)
        return ['#include "adb_%s.h"' % name for name in names]

    @staticmethod
    def operation_parameters(operation):
        return "VUKSoapStub *stub, VUKSoapEnvironment *env, %s *request" % operation.request.handle

    def record_name(self, operation):
        return "axis2_stub_%s_%s_callback_data" % (self.service.name, operation.name)

    def start_parameters(self, operation):
        record = self.record_name(operation)
        return ("%s, void *user_data, %s::CompletionFunction on_complete, %s::ErrorFunction on_error"
                % (self.operation_parameters(operation), record, record))

    def untyped_note(self):
        if not self.untyped:
            return []
        names = ", ".join(operation.name for operation in self.untyped)
        return ["// Operations of the description whose message types are not described yet,",
                "// and so have no functions: %s." % names, ""]

    # -- the shared constants

    def operations_header(self):
        s = self.service
        lines = [self.banner() + "// The constants the stub's operations and wrappers share.", "#pragma once", ""]
        lines += sorted(['#include "VUKAdbOperation.h"', '#include "VUKAdbServiceDescriptor.h"']
                        + self.type_includes())
        lines += ["", "#include <string_view>", "", "namespace %s {" % self.constants, ""]
        lines.append("inline constexpr std::string_view kOperationNames[] = {")
        lines += ["    %s," % cpp_string(operation.name) for operation in s.operations]
        lines.append("};")
        lines.append("")
        lines.append("inline constexpr VUKAdbServiceDescriptor kService{%s, %s, %s, kOperationNames};"
                     % (cpp_string(s.name), cpp_string(s.namespace), cpp_string(s.endpoint)))
        for operation in self.typed:
            request, response = operation.request.name, operation.response.name
            completion_name = s.completion_log_name or "adb_" + response
            lines += ["",
                      "inline constexpr VUKAdbOperation<%s, %s> k%s{%s, %s, %s," % (
                          operation.request.handle, operation.response.handle, operation.name,
                          cpp_string(self.fallback_action(operation)), cpp_string("adb_" + response),
                          cpp_string(completion_name)),
                      "    adb_%s_serialize, adb_%s_create, adb_%s_deserialize, adb_%s_free};"
                      % (request, response, response, response)]
        lines += ["", "} // namespace %s" % self.constants, ""]
        lines += ["// Every operation with message types, in the description's order, as",
                  "// X(operation, request type, response type), for code that treats them alike.",
                  "#define VUK_ADB_OPERATIONS_%s(X) \\" % s.name]
        lines += ["    X(%s, %s, %s) \\" % (operation.name, operation.request.name, operation.response.name)
                  for operation in self.typed]
        lines += ["", ""]
        return "\n".join(lines)

    # -- the stub: factory, blocking and non-blocking operations

    def stub_header(self):
        s = self.service
        lines = [self.banner() + "// The stub of %s and its operations." % s.name, "#pragma once", ""]
        lines += sorted(['#include "VUKAdbCallbackRecord.h"', '#include "VUKAdbDeclarations.h"',
                         '#include "axis2_stub.h"'] + self.type_includes())
        lines += ["", "class VUKSoapCallback;", "class VUKSoapStub;", ""]
        lines += self.untyped_note()
        for operation in self.typed:
            lines.append("typedef VUKAdbCallbackRecord<%s> %s;" % (operation.response.handle,
                                                                   self.record_name(operation)))
        lines += ["", 'extern "C" {', "",
                  "VUKSoapStub *axis2_stub_create_%s(VUKSoapEnvironment *env, const char *client_home, "
                  "const char *endpoint_uri);" % s.name,
                  "VUKSoapStatus axis2_stub_populate_services_for_%s(VUKSoapStub *stub, VUKSoapEnvironment *env);"
                  % s.name,
                  "const char *axis2_stub_get_endpoint_uri_of_%s(void);" % s.name]
        for operation in self.typed:
            op = "%s_%s" % (s.name, operation.name)
            lines += ["",
                      "%s *axis2_stub_op_%s(%s);" % (operation.response.handle, op,
                                                    self.operation_parameters(operation)),
                      "void axis2_stub_start_op_%s(%s);" % (op, self.start_parameters(operation)),
                      "int axis2_stub_on_complete_%s(VUKSoapCallback *callback, VUKSoapEnvironment *env);" % op]
        lines += ["", '} // extern "C"', ""]
        return "\n".join(lines)

    def stub_source(self):
        s = self.service
        k = self.constants
        lines = [self.banner(), '#include "axis2_stub_%s.h"' % s.name, "",
                 '#include "%sOperations.h"' % s.name, '#include "VUKAdbStubFactory.h"', ""]
        if self.typed:
            lines += ["namespace {", "", "// The error callbacks stay inside this source.", ""]
            for operation in self.typed:
                lines += ["int axis2_stub_on_error_%s_%s(VUKSoapCallback *callback, VUKSoapEnvironment *env, "
                          "int error_code)" % (s.name, operation.name),
                          "{",
                          "    return %s::k%s.fail(callback, env, error_code);" % (k, operation.name),
                          "}", ""]
            lines += ["} // namespace", ""]
        lines += ['extern "C" {', "",
                  "VUKSoapStub *axis2_stub_create_%s(VUKSoapEnvironment *env, const char *client_home, "
                  "const char *endpoint_uri)" % s.name,
                  "{",
                  "    return VUKAdbStubFactory::create(env, client_home, endpoint_uri, %s::kService);" % k,
                  "}", "",
                  "VUKSoapStatus axis2_stub_populate_services_for_%s(VUKSoapStub *stub, VUKSoapEnvironment *env)"
                  % s.name,
                  "{",
                  "    return VUKAdbStubFactory::populate(stub, env, %s::kService);" % k,
                  "}", "",
                  "const char *axis2_stub_get_endpoint_uri_of_%s(void)" % s.name,
                  "{",
                  "    return %s::kService.defaultEndpoint;" % k,
                  "}"]
        for operation in self.typed:
            op = "%s_%s" % (s.name, operation.name)
            constant = "%s::k%s" % (k, operation.name)
            lines += ["",
                      "%s *axis2_stub_op_%s(%s)" % (operation.response.handle, op,
                                                   self.operation_parameters(operation)),
                      "{",
                      "    return %s.perform(stub, env, request, VUKSoapSourceLocation::current());" % constant,
                      "}", "",
                      "void axis2_stub_start_op_%s(%s)" % (op, self.start_parameters(operation)),
                      "{",
                      "    %s.start(stub, env, request, user_data, on_complete, on_error, axis2_stub_on_complete_%s,"
                      % (constant, op),
                      "        axis2_stub_on_error_%s, VUKSoapSourceLocation::current());" % op,
                      "}", "",
                      "int axis2_stub_on_complete_%s(VUKSoapCallback *callback, VUKSoapEnvironment *env)" % op,
                      "{",
                      "    return %s.complete(callback, env, VUKSoapSourceLocation::current());" % constant,
                      "}"]
        lines += ["", '} // extern "C"', ""]
        return "\n".join(lines)

    # -- the wrappers the client calls

    def wrapper_header(self):
        s = self.service
        lines = [self.banner() + "// The wrapper of each operation of %s: one blocking request and response." % s.name,
                 "#pragma once", ""]
        lines += sorted(['#include "VUKAdbDeclarations.h"'] + self.type_includes())
        lines += ["", "class VUKSoapStub;", ""]
        lines += self.untyped_note()
        lines += ['extern "C" {', ""]
        for operation in self.typed:
            lines.append("%s *VUKW_axis2_stub_op_%s_%s(%s);" % (operation.response.handle, s.name, operation.name,
                                                              self.operation_parameters(operation)))
        lines += ["", '} // extern "C"', ""]
        return "\n".join(lines)

    def wrapper_source(self):
        s = self.service
        lines = [self.banner(), '#include "VUKW_axis2_stub_%s.h"' % s.name, "",
                 '#include "%sOperations.h"' % s.name, "", 'extern "C" {']
        for operation in self.typed:
            lines += ["",
                      "%s *VUKW_axis2_stub_op_%s_%s(%s)" % (operation.response.handle, s.name, operation.name,
                                                         self.operation_parameters(operation)),
                      "{",
                      "    return %s::k%s.perform(stub, env, request, VUKSoapSourceLocation::current());"
                      % (self.constants, operation.name),
                      "}"]
        lines += ["", '} // extern "C"', ""]
        return "\n".join(lines)

    def files(self, folder):
        name = self.service.name
        return [(os.path.join(folder, "%sOperations.h" % name), self.operations_header()),
                (os.path.join(folder, "axis2_stub_%s.h" % name), self.stub_header()),
                (os.path.join(folder, "axis2_stub_%s.cpp" % name), self.stub_source()),
                (os.path.join(folder, "VUKW_axis2_stub_%s.h" % name), self.wrapper_header()),
                (os.path.join(folder, "VUKW_axis2_stub_%s.cpp" % name), self.wrapper_source())]


def output_folder(path, source_root, output_root):
    relative = os.path.relpath(os.path.dirname(os.path.abspath(path)), os.path.abspath(source_root))
    if relative.startswith(".."):
        raise DescriptorError("%s lies outside the source root %s" % (path, source_root))
    return os.path.join(output_root, relative)


def planned_files(descriptor_files, types_by_file, services_by_file, source_root, output_root):
    """(path, text) of every output, in a stable order."""
    plan = []
    for path in descriptor_files:
        folder = output_folder(path, source_root, output_root)
        for message_type in types_by_file[path]:
            writer = Writer(message_type)
            writer.write()
            plan.append((os.path.join(folder, "adb_%s.h" % message_type.name),
                         header_text(message_type, writer, source_root)))
            plan.append((os.path.join(folder, "adb_%s.cpp" % message_type.name),
                         source_text(message_type, writer, source_root)))
        stem = os.path.splitext(os.path.basename(path))[0]
        plan.append((os.path.join(folder, "%sMessageTypes.h" % stem),
                     umbrella_text(path, types_by_file[path], source_root)))
        for service in services_by_file[path]:
            plan += ServiceWriter(service, source_root).files(folder)
    return plan


def count_text(descriptor_files, types_by_file, services_by_file):
    """How many types and exported functions the files make, as one line."""
    types = [t for path in descriptor_files for t in types_by_file[path]]
    type_functions = 0
    for message_type in types:
        writer = Writer(message_type)
        writer.write()
        type_functions += len(writer.declarations)
    services = [service for path in descriptor_files for service in services_by_file[path]]
    stub_functions = sum(ServiceWriter.EXPORTED_PER_SERVICE
                         + ServiceWriter.EXPORTED_PER_OPERATION * len(ServiceWriter(service, "").typed)
                         for service in services)
    return ("%d message types, %d exported functions (%d of the types, %d of %d stubs)"
            % (len(types), type_functions + stub_functions, type_functions, stub_functions, len(services)))


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as handle:
            if handle.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as handle:
        handle.write(text)
    os.replace(temporary, path)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source-root", required=True)
    parser.add_argument("--output-root", required=True)
    parser.add_argument("--reference", action="append", default=[])
    parser.add_argument("--list-outputs", action="store_true")
    parser.add_argument("--count", action="store_true")
    parser.add_argument("descriptors", nargs="+")
    arguments = parser.parse_args(argv)
    try:
        parsed = {path: parse_descriptor_file(path) for path in arguments.descriptors + arguments.reference}
        types_by_file = {path: types for path, (types, _) in parsed.items()}
        services_by_file = {path: services for path, (_, services) in parsed.items()}
        all_types = [t for types in types_by_file.values() for t in types]
        resolve(all_types)
        resolve_services([service for services in services_by_file.values() for service in services], all_types)
        check_service_names(services_by_file)
        plan = planned_files(arguments.descriptors, types_by_file, services_by_file, arguments.source_root,
                             arguments.output_root)
    except (DescriptorError, OSError) as error:
        print("generate_adb_types: %s" % error, file=sys.stderr)
        return 1
    if arguments.list_outputs:
        print(";".join(path for path, _ in plan))
        return 0
    if arguments.count:
        print(count_text(arguments.descriptors, types_by_file, services_by_file))
        return 0
    for path, text in plan:
        write_if_changed(path, text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
