#pragma once

#include "VUKError.h"

// What one SOAP operation of a facade hands back: its result (cleared when
// the call failed) and its error (none when the call went well). Each call
// has its own, so calls on several threads never share a result.
template<class Result> struct VUKWReply {
    Result value{};
    VUKError error;
};
