# Compiles through ccache when the machine has it (scripts/install-deps
# installs it), so that a second build tree, or a fresh clone in another
# folder, compiles only what changed since any build of this machine.
#
# ccache keys an object on the compiler's command line and the text it reads.
# Two clones differ in their absolute paths, so each compile is made relative:
# paths under the source tree are rewritten relative to the build folder
# (CCACHE_BASEDIR), and the source tree named in the debug information and in
# __FILE__ is mapped to "." (-ffile-prefix-map), which ccache also applies to
# the working folder it hashes. The unity build names each source by its
# absolute path; its batches reach the compiler as copies that name them
# relative to the batch (scripts/relative-build-paths), so that ccache finds
# them without running the preprocessor. Paths the tests need reach them at run time
# (tests/support/VUKTestPaths.h), never through a compile definition of any
# source but one.
#
# Off for one build: CCACHE_DISABLE=1 make test; for a build tree:
# cmake -DVUK_COMPILER_CACHE=OFF.
option(VUK_COMPILER_CACHE "Compile through ccache when it is installed" ON)

if(VUK_COMPILER_CACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(VUK_CCACHE ccache)
  if(VUK_CCACHE)
    # pch_defines and time_macros: what ccache must be told to cache sources
    # compiled with a precompiled header; include_file_ctime/mtime: a clone
    # writes every header anew, which would otherwise make its headers "too
    # new" to cache for a second. The inode cache keeps each file's hash: every
    # source reads a precompiled header of 100 MB or more, which would be
    # hashed again for each (a build of cache hits took three times as long).
    set(launcher env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_ctime,include_file_mtime
      CCACHE_INODECACHE=true)
    # What ccache does not rewrite reaches it relative as well: clang's
    # precompiled header (behind -Xclang) and the sources a unity batch
    # includes (scripts/relative-build-paths).
    list(APPEND launcher ${CMAKE_SOURCE_DIR}/scripts/relative-build-paths ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
      ${VUK_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
    message(STATUS "Compiling through ${VUK_CCACHE} (off: -DVUK_COMPILER_CACHE=OFF or CCACHE_DISABLE=1)")
  endif()
endif()
