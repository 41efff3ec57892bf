#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where the text of one element of a document goes instead of into the
// tree: a file carried as base64 in a reply, handed on while the reply is
// read so that neither the reply nor the file is ever held whole. The
// element is the first one reached through `path` (the local names from the
// root element down, namespaces aside); it is left out of the tree, with
// whatever it holds.
// `sink` receives the text in pieces, entities resolved; answering false
// stops the reading. `seen` tells afterwards whether the element came.
struct VUKSoapTextDiversion {
    std::vector<std::string> path;
    std::function<bool(std::string_view text)> sink;
    bool seen = false;
};
