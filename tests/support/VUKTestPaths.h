#pragma once

#include <QString>

// Where tests and benchmarks find the files of the source and build trees.
// The two roots are compiled into this library's one source alone: every
// other test source names what it needs relative to a root, so it compiles to
// the same object in any clone of the tree and the compiler cache shares it
// between clones.
namespace VUKTestPaths {

// `relative` (with '/') under the source tree's root; the root when empty.
QString source(const QString &relative = {});

// `relative` under the build tree's root (which holds bin/, lib/ and each
// folder's build output); the root when empty.
QString build(const QString &relative = {});

} // namespace VUKTestPaths
