#!/usr/bin/env python3
"""Generates the round-trip cases of every message type and the call of
every operation that the descriptor files describe (VUKAdbRoundTrip.h).

Usage: generate_adb_round_trip_cases.py OUTPUT.cpp FILE.adbtypes...

For each type it writes, in terms of the type's exported functions only:
  make_<T>(env, seed)      create_with_values with a value for every field
                           (VUKAdbSample), nested types made the same way,
                           arrays with two items;
  check_<T>(check, path, object, seed, unset)
                           compares every field through get_<field> and
                           is_<field>_nil with what make_<T> gave it, and
                           get_property<N> with get_<field>;
  reset_<T>(object, env, field)
                           reset_<field> or set_<field>_nil, alternately;
and one row of the case table over them. For each operation of a service
whose message types are described it writes a call of the operation's
wrapper with a request that make_<Request> builds.

The descriptors are read by the same parser the library's generator uses
(tools/generate_adb_types.py); what the cases then check is the generated
code, against values chosen here.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import generate_adb_types as adb  # noqa: E402

SEED = 7
SAMPLES = {"long": "int64", "int": "int32", "short": "int16", "double": "real", "boolean": "boolean"}
OCCURRENCES = {"required": "Required", "optional": "Optional", "nillable": "Nillable"}


def field_value(field, key):
    """The create_with_values argument of a field made from `key`."""
    if field.type is not None:
        return "make_%s(env, %s)" % (field.type.name, key)
    if field.kind in SAMPLES:
        return "VUKAdbSample::%s(%s)" % (SAMPLES[field.kind], key)
    if field.kind == "string":
        return "VUKAdbSample::text(%s).c_str()" % key
    if field.kind == "dateTime":
        return "VUKAdbSample::dateTime(%s)" % key
    return "VUKAdbSample::binary(%s)" % key


def make_function(t):
    handle = t.handle
    lines = ["%s *make_%s(VUKSoapEnvironment *env, std::int64_t seed)" % (handle, t.name), "{"]
    if t.kind == "array":
        item = t.fields[0]
        lines.append("    %s *array = adb_%s_create(env);" % (handle, t.name))
        for index in range(2):
            key = "VUKAdbSample::key(seed, %d)" % index
            value = ("VUKAdbSample::text(%s).c_str()" % key if item.type is None
                     else "make_%s(env, %s)" % (item.type.name, key))
            lines.append("    adb_%s_add_%s(array, env, %s);" % (t.name, item.name, value))
        lines.append("    return array;")
    elif t.kind == "enumeration":
        lines.append("    return adb_%s_create_with_values(env, kTexts_%s[seed %% %d]);" % (t.name, t.name,
                                                                                            len(t.values)))
    elif t.kind == "simple":
        lines.append("    return adb_%s_create_with_values(env, VUKAdbSample::guid(seed).c_str());" % t.name)
    else:
        arguments = ["env"] + [field_value(field, "VUKAdbSample::key(seed, %d)" % index)
                               for index, field in enumerate(t.fields)]
        lines.append("    return adb_%s_create_with_values(%s);" % (t.name, ", ".join(arguments)))
    lines.append("}")
    return lines


def check_field(t, index, field):
    """The lines of check_<T> that compare one field of a record or element."""
    getter = "adb_%s_get_%s(object, check.env)" % (t.name, field.name)
    key = "VUKAdbSample::key(seed, %d)" % index
    where = 'path + ".%s"' % field.name
    lines = ["    check.nil(%s, adb_%s_is_%s_nil(object, check.env), unset == %d);" % (where, t.name, field.name,
                                                                                      index),
             "    if (unset != %d) {" % index,
             "        check.sameProperty(%s, adb_%s_get_property%d(object, check.env) == %s);" % (
                 where, t.name, index + 1, getter)]
    if field.type is not None:
        lines.append("        check_%s(check, %s, %s, %s, -1);" % (field.type.name, where, getter, key))
    elif field.kind in SAMPLES:
        method = "real" if field.kind == "double" else "integer"
        lines.append("        check.%s(%s, %s, VUKAdbSample::%s(%s));" % (method, where, getter, SAMPLES[field.kind],
                                                                         key))
    elif field.kind == "string":
        lines.append("        check.text(%s, %s, VUKAdbSample::text(%s));" % (where, getter, key))
    elif field.kind == "dateTime":
        lines.append("        check.dateTime(%s, %s, %s);" % (where, getter, key))
    else:
        lines.append("        check.binary(%s, %s, %s);" % (where, getter, key))
    lines.append("    }")
    return lines


def check_function(t):
    lines = ["void check_%s(VUKAdbRoundTripCheck &check, const std::string &path, %s *object, std::int64_t seed, "
             "int unset)" % (t.name, t.handle), "{",
             "    if (!check.present(path, object))",
             "        return;"]
    if t.kind == "array":
        item = t.fields[0]
        lines += ["    check.nil(path, adb_%s_is_%s_nil(object, check.env), unset == 0);" % (t.name, item.name),
                  "    if (unset == 0)",
                  "        return;",
                  '    check.integer(path + " items", adb_%s_sizeof_%s(object, check.env), 2);' % (t.name, item.name),
                  "    for (int i = 0; i < 2; ++i) {",
                  '        const std::string where = path + "[" + std::to_string(i) + "]";',
                  "        const std::int64_t key = VUKAdbSample::key(seed, i);",
                  "        check.nil(where, adb_%s_is_%s_nil_at(object, check.env, i), false);" % (t.name, item.name)]
        if item.type is None:
            lines.append("        check.text(where, adb_%s_get_%s_at(object, check.env, i), VUKAdbSample::text(key));"
                         % (t.name, item.name))
        else:
            lines.append("        check_%s(check, where, adb_%s_get_%s_at(object, check.env, i), key, -1);"
                         % (item.type.name, t.name, item.name))
        lines.append("    }")
    elif t.is_simple:
        expected = ("VUKAdbSample::guid(seed)" if t.kind == "simple"
                    else "kTexts_%s[seed %% %d]" % (t.name, len(t.values)))
        lines += ["    if (unset == 0) {",
                  "        check.nil(path, adb_%s_is_%s_nil(object, check.env), true);" % (t.name, t.name),
                  "        return;",
                  "    }",
                  "    check.text(path, adb_%s_get_%s(object, check.env), %s);" % (t.name, t.name, expected)]
        if t.kind == "enumeration":
            lines.append('    check.integer(path + " number", adb_%s_get_%s_enum(object, check.env), seed %% %d);'
                         % (t.name, t.name, len(t.values)))
    else:
        for index, field in enumerate(t.fields):
            lines += check_field(t, index, field)
    lines.append("}")
    return lines


def reset_function(t):
    lines = ["VUKSoapStatus reset_%s(void *object, VUKSoapEnvironment *env, int field)" % t.name, "{"]
    if t.fields:
        lines += ["    %s *typed = static_cast<%s *>(object);" % (t.handle, t.handle), "    switch (field) {"]
        for index, field in enumerate(t.fields):
            operation = "reset_%s" % field.name if index % 2 == 0 else "set_%s_nil" % field.name
            lines.append("    case %d: return adb_%s_%s(typed, env);" % (index, t.name, operation))
        lines += ["    default: break;", "    }"]
    lines += ["    return VUKSoapStatus::Failure;", "}"]
    return lines


def case_row(t):
    fields = "kFields_%s" % t.name if t.fields else "{}"
    name = t.name
    return ["    {%s, %s, %s," % (adb.cpp_string(name), "true" if t.kind == "element" else "false", fields),
            "        [](VUKSoapEnvironment *env) -> void * { return make_%s(env, kSeed); }," % name,
            "        [](VUKSoapEnvironment *env) -> void * { return adb_%s_create(env); }," % name,
            "        [](void *object, VUKSoapEnvironment *env, VUKSoapNode *parent, VUKSoapElement *parentElement,",
            "            bool parentTagClosed, VUKAdbNamespaceMap *namespaces, int *nextNamespaceIndex) {",
            "            return adb_%s_serialize(static_cast<%s *>(object), env, parent, parentElement, "
            "parentTagClosed, namespaces, nextNamespaceIndex);" % (name, t.handle),
            "        },",
            "        [](void *object, VUKSoapEnvironment *env, VUKSoapNode **node, bool *isEarlyNodeValid, "
            "bool dontCareMinOccurs) {",
            "            return adb_%s_deserialize(static_cast<%s *>(object), env, node, isEarlyNodeValid, "
            "dontCareMinOccurs);" % (name, t.handle),
            "        },",
            "        [](void *object, VUKSoapEnvironment *env) { return adb_%s_free(static_cast<%s *>(object), env); },"
            % (name, t.handle),
            "        reset_%s," % name,
            "        [](VUKAdbRoundTripCheck &check, void *object, int unset) {",
            "            check_%s(check, %s, static_cast<%s *>(object), kSeed, unset);" % (name, adb.cpp_string(name),
                                                                                   t.handle),
            "        }},"]


def operation_function(service, operation):
    request, response = operation.request, operation.response
    return ["bool call_%s_%s(VUKSoapStub *stub, VUKSoapEnvironment *env)" % (service.name, operation.name), "{",
            "    %s *request = make_%s(env, kSeed);" % (request.handle, request.name),
            "    %s *response = VUKW_axis2_stub_op_%s_%s(stub, env, request);" % (response.handle, service.name,
                                                                           operation.name),
            "    adb_%s_free(request, env);" % request.name,
            "    if (!response)",
            "        return false;",
            "    adb_%s_free(response, env);" % response.name,
            "    return true;",
            "}"]


def generate(descriptor_files):
    parsed = {path: adb.parse_descriptor_file(path) for path in descriptor_files}
    types = [t for path in descriptor_files for t in parsed[path][0]]
    services = [s for path in descriptor_files for s in parsed[path][1]]
    adb.resolve(types)
    adb.resolve_services(services, types)

    lines = ["// Generated by VUKWebServices/tests/generate_adb_round_trip_cases.py from the descriptor files:",
             "// change them or the script, not this file.",
             '#include "VUKAdbRoundTrip.h"', ""]
    lines += sorted('#include "%sMessageTypes.h"' % os.path.splitext(os.path.basename(path))[0]
                    for path in descriptor_files)
    lines += sorted('#include "VUKW_axis2_stub_%s.h"' % service.name for service in services)
    lines += ['#include "VUKSoapErrorCode.h"', "", "#include <cstdint>", "#include <string>", "",
              "namespace {", "", "constexpr std::int64_t kSeed = %d;" % SEED, ""]
    for t in types:
        if t.kind == "enumeration":
            lines.append("const char *const kTexts_%s[] = {%s};" % (t.name, ", ".join(adb.cpp_string(value)
                                                                                    for value in t.values)))
    lines.append("")
    for t in types:
        lines.append("%s *make_%s(VUKSoapEnvironment *env, std::int64_t seed);" % (t.handle, t.name))
        lines.append("void check_%s(VUKAdbRoundTripCheck &check, const std::string &path, %s *object, "
                     "std::int64_t seed, int unset);" % (t.name, t.handle))
    for t in types:
        lines += [""] + make_function(t) + [""] + check_function(t) + [""] + reset_function(t)
        if t.fields:
            lines += ["", "const VUKAdbRoundTripField kFields_%s[] = {" % t.name]
            lines += ["    {%s, VUKAdbOccurrence::%s, %s}," % (adb.cpp_string(field.name),
                                                              OCCURRENCES[field.occurrence],
                                                              "false" if t.is_simple else "true")
                      for field in t.fields]
            lines.append("};")
    lines += ["", "const VUKAdbRoundTripCase kCases[] = {"]
    for t in types:
        lines += case_row(t)
    lines.append("};")
    calls = []
    for service in services:
        for operation in service.operations:
            if operation.has_types:
                lines += [""] + operation_function(service, operation)
                calls.append("    {%s, %s, call_%s_%s}," % (adb.cpp_string(service.name),
                                                             adb.cpp_string(operation.name), service.name,
                                                             operation.name))
    lines += ["", "const VUKAdbOperationCase kOperations[] = {"] + calls + ["};", "", "} // namespace", "",
                                                                               "std::span<const VUKAdbRoundTripCase> "
                                                                               "VUKAdbRoundTripCases()",
                                                                               "{", "    return kCases;", "}", "",
                                                                               "std::span<const VUKAdbOperationCase> "
                                                                               "VUKAdbOperationCases()",
                                                                               "{", "    return kOperations;", "}", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    try:
        text = generate(argv[2:])
    except adb.DescriptorError as error:
        print("generate_adb_round_trip_cases: %s" % error, file=sys.stderr)
        return 1
    adb.write_if_changed(argv[1], text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
