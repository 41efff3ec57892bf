# Precompiled headers. A source of this project spends most of its compile
# time in the Qt and standard headers it includes (a 300-line widget source
# is 150,000 lines once preprocessed), so the headers nearly every source of a
# kind of target includes are compiled once per kind, and every target of
# that kind reuses them.
#
# A kind is what a precompiled header must agree on with the sources that use
# it: library or program (position-independent code differs), the Qt modules
# linked (their macros select what Qt's headers declare), the test framework,
# and the fuzzing instrumentation of the sanitizer tree. Each kind's header is
# compiled by a target of its own, `vuk_pch_<kind>`, with no definitions but
# those of the modules it links: a compiler takes a precompiled header only
# where each macro defined when it was made is defined alike. Programs that
# are not tests (a few sources each) go without.
#
# Off: cmake -DVUK_PRECOMPILED_HEADERS=OFF (every source includes what it
# uses, so the tree builds either way).
option(VUK_PRECOMPILED_HEADERS "Compile the common Qt and standard headers once per kind of target" ON)

set(VUK_PCH_STANDARD <algorithm> <cstdint> <functional> <memory> <mutex> <optional> <string> <string_view>
  <utility> <vector>)
set(VUK_PCH_CORE ${VUK_PCH_STANDARD} <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QObject> <QString> <QStringList> <QUrl> <QVariant>)
set(VUK_PCH_GUI ${VUK_PCH_CORE} <QColor> <QImage> <QPointF> <QRectF> <QSizeF>)
set(VUK_PCH_WIDGETS ${VUK_PCH_GUI} <QApplication> <QEvent> <QHBoxLayout> <QKeyEvent> <QLabel> <QMouseEvent>
  <QPainter> <QPointer> <QPushButton> <QVBoxLayout> <QWidget>)
# Not QTest's header: it declares more for each Qt module a target links
# (QT_GUI_LIB, QT_NETWORK_LIB, ...), which tests of one kind differ in.
set(VUK_PCH_TEST_CORE ${VUK_PCH_CORE} <gtest/gtest.h> <QTemporaryDir>)
set(VUK_PCH_TEST_WIDGETS ${VUK_PCH_WIDGETS} <gtest/gtest.h> <QTemporaryDir>)

# What a kind's holder links (its definitions come from these alone).
set(VUK_PCH_LINKS_CORE Qt6::Core)
set(VUK_PCH_LINKS_GUI Qt6::Gui)
set(VUK_PCH_LINKS_WIDGETS Qt6::Widgets)
set(VUK_PCH_LINKS_TEST_CORE Qt6::Core GTest::gtest)
set(VUK_PCH_LINKS_TEST_WIDGETS Qt6::Widgets GTest::gtest)

# The kind of `target` (see above), or empty for a target that goes without.
function(_vuk_pch_kind target out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  if(imported OR NOT type MATCHES "^(SHARED_LIBRARY|STATIC_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  # What the target links, its own libraries' links followed down.
  vuk_project_libraries(${target} ANY libraries)
  set(links)
  foreach(library ${target} ${libraries})
    get_target_property(library_links ${library} LINK_LIBRARIES)
    if(library_links)
      list(APPEND links ${library_links})
    endif()
  endforeach()
  if(type STREQUAL "EXECUTABLE")
    if("VUKTestMainGui" IN_LIST links)
      set(kind TEST_WIDGETS)
    elseif("VUKTestMain" IN_LIST links)
      set(kind TEST_CORE)
    else()
      return()
    endif()
  elseif("Qt6::Widgets" IN_LIST links OR "Qt6::WebEngineWidgets" IN_LIST links)
    set(kind WIDGETS)
  elseif("Qt6::Gui" IN_LIST links)
    set(kind GUI)
  elseif("Qt6::Core" IN_LIST links)
    set(kind CORE)
  else()
    return()
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(options MATCHES "fuzzer-no-link")
    set(kind ${kind}_FUZZ)
  endif()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# The target that compiles `kind`'s header, made on first use.
function(_vuk_pch_holder kind out)
  string(TOLOWER "vuk_pch_${kind}" holder)
  set(${out} ${holder} PARENT_SCOPE)
  if(TARGET ${holder})
    return()
  endif()
  string(REGEX REPLACE "_FUZZ$" "" base ${kind})
  set(source ${CMAKE_BINARY_DIR}/pch/${holder}.cpp)
  if(base MATCHES "^TEST_")
    file(WRITE ${source} "int main() { return 0; }\n")
    add_executable(${holder} EXCLUDE_FROM_ALL ${source})
  else()
    file(WRITE ${source} "// The precompiled header's own target compiles nothing else.\n")
    add_library(${holder} OBJECT EXCLUDE_FROM_ALL ${source})
  endif()
  set_target_properties(${holder} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${holder} PRIVATE ${VUK_PCH_LINKS_${base}})
  target_precompile_headers(${holder} PRIVATE ${VUK_PCH_${base}})
  if(kind MATCHES "_FUZZ$")
    target_compile_options(${holder} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  # clang records the time and the path of each file a precompiled header
  # read, and refuses the header when a file's time differs or the file is
  # gone. A header the compiler cache made in another clone names that clone's
  # cmake_pch.hxx: without times, and with the files it read inside it, it
  # serves every clone alike.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${holder} PRIVATE "SHELL:-Xclang -fno-pch-timestamp"
      "SHELL:-Xclang -fmodules-embed-all-files")
  endif()
endfunction()

# Gives every target of the tree its kind's precompiled header; called once,
# after every target is declared.
function(vuk_precompile_headers)
  if(NOT VUK_PRECOMPILED_HEADERS)
    return()
  endif()
  vuk_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    _vuk_pch_kind(${target} kind)
    if(kind)
      _vuk_pch_holder(${kind} holder)
      target_precompile_headers(${target} REUSE_FROM ${holder})
    endif()
  endforeach()
endfunction()
