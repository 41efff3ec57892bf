#pragma once

// Where a log entry was written: the caller's file and line, taken as a
// default argument at the call site. (std::source_location would do, but the
// clang of our fuzz build cannot compile libstdc++'s version of it.)
struct VUKSoapSourceLocation {
    const char *file = "";
    int line = 0;

    static constexpr VUKSoapSourceLocation current(const char *file = __builtin_FILE(), int line = __builtin_LINE())
    {
        return {file, line};
    }
};
