#pragma once

#include <libxml/tree.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

// libxml2 writing a tree as the program saves the user's work: to a new file
// beside the target, forced to the disk, renamed over the target, the folder
// synced. The baseline of every save, so that both sides pay for the same
// durability. Header only: it needs nothing but libxml2.
inline bool VUKLibxml2SaveDurably(xmlDocPtr document, const std::string &path)
{
    const std::string temporary = path + ".new";
    if (xmlSaveFormatFileEnc(temporary.c_str(), document, "UTF-8", 1) < 0)
        return false;
    const int file = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    bool saved = file >= 0 && ::fsync(file) == 0;
    if (file >= 0)
        ::close(file);
    saved = saved && std::rename(temporary.c_str(), path.c_str()) == 0;
    const std::string folder = path.substr(0, path.rfind('/'));
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    saved = saved && directory >= 0 && ::fsync(directory) == 0;
    if (directory >= 0)
        ::close(directory);
    return saved;
}

// Whether two saved files hold the same document byte for byte after their
// XML declarations (libxml2 spells the encoding "UTF-8", the program
// "utf-8"): the check that a save's baseline writes what the save writes.
inline bool VUKSameSavedDocument(const std::string &path, const std::string &otherPath)
{
    const auto body = [](const std::string &file) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t declarationEnd = bytes.find("?>");
        return declarationEnd == std::string::npos ? std::string() : bytes.substr(declarationEnd);
    };
    const std::string document = body(path);
    return !document.empty() && document == body(otherPath);
}
