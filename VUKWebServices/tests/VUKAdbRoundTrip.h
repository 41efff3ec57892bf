#pragma once

#include "VUKAdbFieldDescriptor.h"
#include "VUKSoapEnvironment.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class VUKAdbNamespaceMap;
class VUKSoapBase64Binary;
class VUKSoapDateTime;
class VUKSoapElement;
class VUKSoapNode;
class VUKSoapStub;

// The values the generated cases give every field: each follows from a key,
// so that what a type was made with can be told again after a round trip.
// Texts carry characters the writer must escape; numbers use their whole
// width and both signs; dates come with and without a zone.
namespace VUKAdbSample {
// The key of the `index`-th field (or item) of a value made from `seed`.
std::int64_t key(std::int64_t seed, int index);
std::int64_t int64(std::int64_t key);
std::int32_t int32(std::int64_t key);
std::int16_t int16(std::int64_t key);
double real(std::int64_t key);
bool boolean(std::int64_t key);
std::string text(std::int64_t key);
std::string guid(std::int64_t key);
// New objects, which the message setters take over.
VUKSoapDateTime *dateTime(std::int64_t key);
VUKSoapBase64Binary *binary(std::int64_t key);
std::string dateTimeText(std::int64_t key);
std::string binaryBytes(std::int64_t key);
} // namespace VUKAdbSample

// Collects what differs between an object and the values it was made with.
class VUKAdbRoundTripCheck {
public:
    explicit VUKAdbRoundTripCheck(VUKSoapEnvironment *environment) : env(environment) { }

    VUKSoapEnvironment *env;
    std::vector<std::string> faults;

    // False (and a fault) when there is no object to look into.
    bool present(const std::string &path, const void *object);
    void nil(const std::string &path, bool isNil, bool expected);
    void integer(const std::string &path, std::int64_t value, std::int64_t expected);
    void real(const std::string &path, double value, double expected);
    void text(const std::string &path, const char *value, const std::string &expected);
    void dateTime(const std::string &path, const VUKSoapDateTime *value, std::int64_t key);
    void binary(const std::string &path, const VUKSoapBase64Binary *value, std::int64_t key);
    // get_property<N> gives what get_<field> gives.
    void sameProperty(const std::string &path, bool same);
};

// One message type, as the generated cases see it: its fields and functions
// over untyped objects.
struct VUKAdbRoundTripField {
    std::string_view name;
    VUKAdbOccurrence occurrence;
    bool isElement; // false for the value text of an enumeration or the guid type
};

struct VUKAdbRoundTripCase {
    std::string_view type;
    bool isMessage; // an element type, written as a message of its own; else written inside a holder's element
    std::span<const VUKAdbRoundTripField> fields;
    void *(*make)(VUKSoapEnvironment *env); // with every field set
    void *(*create)(VUKSoapEnvironment *env);
    VUKSoapNode *(*serialize)(void *object, VUKSoapEnvironment *env, VUKSoapNode *parent, VUKSoapElement *parentElement,
        bool parentTagClosed, VUKAdbNamespaceMap *namespaces, int *nextNamespaceIndex);
    VUKSoapStatus (*deserialize)(
        void *object, VUKSoapEnvironment *env, VUKSoapNode **node, bool *isEarlyNodeValid, bool dontCareMinOccurs);
    VUKSoapStatus (*free)(void *object, VUKSoapEnvironment *env);
    VUKSoapStatus (*reset)(void *object, VUKSoapEnvironment *env, int field);
    // Adds to `check` what differs from the values `make` gives; the field
    // `unsetField` (-1: none) must be unset instead.
    void (*check)(VUKAdbRoundTripCheck &check, void *object, int unsetField);
};

// Every operation of both services, through its wrapper: makes the request
// with every field set, calls the wrapper on `stub`, frees what it got and
// tells whether a response came.
struct VUKAdbOperationCase {
    std::string_view service;
    std::string_view operation;
    bool (*call)(VUKSoapStub *stub, VUKSoapEnvironment *env);
};

// Generated from the descriptor files (generate_adb_round_trip_cases.py):
// every message type and every operation of both services.
std::span<const VUKAdbRoundTripCase> VUKAdbRoundTripCases();
std::span<const VUKAdbOperationCase> VUKAdbOperationCases();
