# vuk_add_gtest(<name> LABEL <label> SOURCES <files...> [LIBRARIES <libs...>]
#               [GUI] [GERMAN_LOCALE] [XVFB] [WEBENGINE] [KEYRING] [KEYRING_TESTS <regex>]
#               [EXTRA_LABELS <labels...>]
#               [ENVIRONMENT <VAR=value...>] [TIMEOUT <seconds>]
#               [SCREENS <WIDTHxHEIGHT...>])
#
# Builds one GoogleTest binary with the shared test main and registers its tests
# in CTest under <label> (and any EXTRA_LABELS). GUI links the QApplication
# variant of the main (widget tests, offscreen platform). XVFB runs the binary,
# its test listing included, on an X display of its own (scripts/with-display:
# one Xvfb server per test, so these tests run side by side) on the X11
# platform instead (tests that need a real display: the built program, web
# pages); programs a test starts share its display. WEBENGINE is XVFB for tests
# that load web pages, which also carry the label `webengine` and count as two
# of CTest's jobs each (a web engine runs several processes).
# KEYRING: the tests use the session's Secret Service under the program's own
# service name (the credential an earlier sign-in left), so they take turns
# with each other; KEYRING_TESTS <regex> does the same for the tests of the
# binary whose names match. The rest of the tests keep to keyrings of their own.
# A test without it whose program signs in through the desktop's keyring
# replaces the credential another test's program is reading, which then shows
# its sign-in instead of its main window.
# GERMAN_LOCALE registers every test a second time, prefixed "de_DE/", run under
# LC_ALL=de_DE.UTF-8 to catch locale-dependent number and date text; these
# carry the label `locale` too (the sanitizer run leaves them out).
# SCREENS registers every test once per screen size instead, prefixed
# "<WIDTHxHEIGHT>/", on an offscreen platform with one screen of that size (a
# configuration file of Qt's offscreen platform), for tests of what fits on
# a screen.
set(VUK_SANITIZER_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/support/lsan.supp)

# Registers the tests of `name`, listed by the binary once it is linked: the
# listing runs beside the rest of the build, not one binary after another
# each time CTest starts in a new tree (a minute of a sanitizer tree's run).
# Their labels and environment are lists, which gtest_discover_tests'
# PROPERTIES cannot carry (CMake 3.25 splits them into separate arguments); a
# script included after the discovered tests sets them instead.
function(_vuk_discover_tests name prefix labels env timeout slots keyring_tests)
  string(MAKE_C_IDENTIFIER "${name}_${prefix}_tests" list)
  gtest_discover_tests(${name}
    TEST_PREFIX "${prefix}"
    TEST_LIST ${list}
    DISCOVERY_MODE POST_BUILD
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${timeout} ${slots})
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${list}_properties.cmake")
  set(keyring "")
  if(keyring_tests)
    set(keyring "  if(\"\${test}\" MATCHES [==[${keyring_tests}]==])\n"
      "    set_tests_properties(\"\${test}\" PROPERTIES RESOURCE_LOCK session-keyring)\n"
      "  endif()\n")
  endif()
  file(WRITE "${script}" "foreach(test IN LISTS ${list})\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS [==[${labels}]==] ENVIRONMENT [==[${env}]==])\n"
    ${keyring}
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

function(vuk_add_gtest name)
  cmake_parse_arguments(ARG "GUI;GERMAN_LOCALE;XVFB;WEBENGINE;KEYRING" "LABEL;TIMEOUT;KEYRING_TESTS" "SOURCES;LIBRARIES;ENVIRONMENT;EXTRA_LABELS;SCREENS" ${ARGN})
  if(ARG_WEBENGINE)
    set(ARG_XVFB TRUE)
    list(APPEND ARG_EXTRA_LABELS webengine)
  endif()
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "vuk_add_gtest(${name}): LABEL is required")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()

  add_executable(${name} ${ARG_SOURCES})
  # Tests find the resources as the build tree's program does: in
  # <build>/share/quorvik beside <build>/bin.
  add_dependencies(${name} vuk_resources)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE VUKTestMainGui)
  else()
    target_link_libraries(${name} PRIVATE VUKTestMain)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gmock GTest::gtest)
  # The build folder of the test's CMakeLists (where it leaves screenshots),
  # relative to the build tree's root: VUKTestPaths::build(VUK_TEST_BUILD_SUBDIR).
  # No absolute path goes on a test's command line (tests/support/VUKTestPaths.h).
  file(RELATIVE_PATH build_subdir ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  target_compile_definitions(${name} PRIVATE VUK_TEST_BUILD_SUBDIR="${build_subdir}")

  set(platform QT_QPA_PLATFORM=offscreen)
  set(asan_options new_delete_type_mismatch=0:detect_odr_violation=0)
  set(slots)
  if(ARG_XVFB)
    # These tests load web pages. Qt WebEngine's code keeps no frame pointers:
    # the leaks it leaves at exit are traced to whatever module lies next to
    # it, so no suppression can match them, and tracing every allocation the
    # slow way takes minutes. Leak checking is off for these binaries alone;
    # the widget tests check the same classes for leaks offscreen.
    # The same holds for listing the binary's tests when CTest starts, which
    # runs without the tests' environment: the options go with the command.
    string(APPEND asan_options :detect_leaks=0)
    find_program(VUK_XVFB Xvfb REQUIRED)
    find_program(VUK_XAUTH xauth REQUIRED)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
      "${CMAKE_COMMAND};-E;env;ASAN_OPTIONS=${asan_options};${CMAKE_SOURCE_DIR}/scripts/with-display")
    set(platform QT_QPA_PLATFORM=xcb)
  endif()
  if(ARG_WEBENGINE)
    list(APPEND slots PROCESSORS 2)
  endif()
  if(ARG_KEYRING)
    list(APPEND slots RESOURCE_LOCK session-keyring)
  endif()
  set(labels ${ARG_LABEL} ${ARG_EXTRA_LABELS})
  list(REMOVE_DUPLICATES labels)

  set(env
    ${platform}
    "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu"
    QT_LOGGING_RULES=qt.webenginecontext.info=false
    ASAN_OPTIONS=${asan_options}
    LSAN_OPTIONS=suppressions=${VUK_SANITIZER_SUPPRESSIONS}:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ${ARG_ENVIRONMENT})

  if(ARG_SCREENS)
    foreach(screen IN LISTS ARG_SCREENS)
      if(NOT screen MATCHES "^([0-9]+)x([0-9]+)$")
        message(FATAL_ERROR "vuk_add_gtest(${name}): screen ${screen} is not WIDTHxHEIGHT")
      endif()
      set(config "${CMAKE_CURRENT_BINARY_DIR}/${name}_screen_${screen}.json")
      file(WRITE "${config}" "{\"screens\": [{\"name\": \"${screen}\", \"x\": 0, \"y\": 0, "
        "\"width\": ${CMAKE_MATCH_1}, \"height\": ${CMAKE_MATCH_2}, \"logicalDpi\": 96, \"dpr\": 1}]}\n")
      _vuk_discover_tests(${name} "${screen}/" "${labels}" "${env};QT_QPA_PLATFORM=offscreen:configfile=${config}"
        ${ARG_TIMEOUT} "${slots}" "${ARG_KEYRING_TESTS}")
    endforeach()
  else()
    _vuk_discover_tests(${name} "" "${labels}" "${env}" ${ARG_TIMEOUT} "${slots}" "${ARG_KEYRING_TESTS}")
  endif()
  if(ARG_GERMAN_LOCALE)
    _vuk_discover_tests(${name} "de_DE/" "${labels};locale" "${env};LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8" ${ARG_TIMEOUT} "${slots}"
      "${ARG_KEYRING_TESTS}")
  endif()
endfunction()

# vuk_add_benchmark(<name> SOURCES <files...> [LIBRARIES <libs...>])
function(vuk_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} VUKBenchmarkMain VUKTestPaths benchmark::benchmark)
endfunction()
