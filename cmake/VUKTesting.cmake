# vuk_add_gtest(<name> LABEL <label> SOURCES <files...> [LIBRARIES <libs...>]
#               [GUI] [GERMAN_LOCALE] [ENVIRONMENT <VAR=value...>] [TIMEOUT <seconds>])
#
# Builds one GoogleTest binary with the shared test main and registers its tests
# in CTest under <label>. GUI links the QApplication variant of the main (widget
# tests, offscreen platform). GERMAN_LOCALE registers every test a second time,
# prefixed "de_DE/", run under LC_ALL=de_DE.UTF-8 to catch locale-dependent
# number and date text.
set(VUK_SANITIZER_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/support/lsan.supp)

function(vuk_add_gtest name)
  cmake_parse_arguments(ARG "GUI;GERMAN_LOCALE" "LABEL;TIMEOUT" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "vuk_add_gtest(${name}): LABEL is required")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()

  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE VUKTestMainGui)
  else()
    target_link_libraries(${name} PRIVATE VUKTestMain)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gmock GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    VUK_FIXTURES_DIR="${VUK_FIXTURES_DIR}"
    VUK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VUK_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")

  set(env
    QT_QPA_PLATFORM=offscreen
    "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu"
    QT_LOGGING_RULES=qt.webenginecontext.info=false
    VUK_RESOURCE_DIR=${VUK_RESOURCE_DIR}
    ASAN_OPTIONS=new_delete_type_mismatch=0:detect_odr_violation=0
    LSAN_OPTIONS=suppressions=${VUK_SANITIZER_SUPPRESSIONS}:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ${ARG_ENVIRONMENT})

  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}")
  if(ARG_GERMAN_LOCALE)
    gtest_discover_tests(${name}
      TEST_PREFIX "de_DE/"
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env};LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8")
  endif()
endfunction()

# vuk_add_benchmark(<name> SOURCES <files...> [LIBRARIES <libs...>])
function(vuk_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} VUKBenchmarkMain benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE VUK_FIXTURES_DIR="${VUK_FIXTURES_DIR}" VUK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
