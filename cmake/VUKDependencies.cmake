# Third-party libraries, all from Debian packages (scripts/install-deps installs them).
# Every target links the imported targets it needs; nothing is linked globally.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus Network WebEngineWidgets Test)
# Qt's test library gives every source that links it the absolute folders of
# its target, for QFINDTESTDATA and QTEST_MAIN, which these GoogleTest suites
# do not use: without them a test compiles the same in any clone of the tree
# (cmake/VUKCompilerCache.cmake) and agrees with the other tests' precompiled
# header (cmake/VUKPrecompiledHeaders.cmake).
get_target_property(vuk_qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER vuk_qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${vuk_qt_test_definitions}")
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(LIBXSLT REQUIRED IMPORTED_TARGET libxslt)
pkg_check_modules(LIBPLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# Page images: decoding JPEGs ourselves, so that damaged data is reported
# (Qt's reader ignores libjpeg's warnings about it).
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# A version manager's launcher (pyenv's shim, for one) runs a shell script before every start of
# Python; the tests start Python hundreds of times (the test service, the independent checkers), so
# they run the interpreter the launcher would have chosen, directly.
execute_process(
  COMMAND "${Python3_EXECUTABLE}" -c "import sys; print(sys.executable)"
  OUTPUT_VARIABLE VUK_PYTHON3_RESOLVED
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE VUK_PYTHON3_RESOLVE_RESULT)
if(VUK_PYTHON3_RESOLVE_RESULT EQUAL 0 AND IS_ABSOLUTE "${VUK_PYTHON3_RESOLVED}" AND EXISTS "${VUK_PYTHON3_RESOLVED}")
  set(Python3_EXECUTABLE "${VUK_PYTHON3_RESOLVED}")
endif()

if(VUK_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VUK_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
