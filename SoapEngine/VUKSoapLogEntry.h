#pragma once

#include <string>

// Levels of the engine log, most severe first. A log set to a level writes the
// entries of that level and of every more severe one; "critical" (the level
// the web-service library runs at) writes only critical entries.
enum class VUKSoapLogLevel : int { Critical = 0, Error, Warning, Info, Debug, User, Trace };

// One entry as the log's capture hook sees it.
struct VUKSoapLogEntry {
    VUKSoapLogLevel level = VUKSoapLogLevel::Error;
    std::string file; // the source file's name, without its folder
    int line = 0;
    std::string message;
};
