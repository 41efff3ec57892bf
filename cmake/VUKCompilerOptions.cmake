# Warnings, Qt keyword hygiene and the optional sanitizer build, for every target.

# glib (libsecret) uses "signals" as an identifier; Qt code uses Q_SIGNALS/Q_SLOTS/Q_EMIT.
add_compile_definitions(QT_NO_KEYWORDS)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
  # Every program here is threaded (Qt, libsecret): every source is compiled
  # for threads alike, which the precompiled headers need too.
  add_compile_options(-pthread)
  add_link_options(-pthread)
  # Links with lld when the machine has it (scripts/install-deps installs it):
  # a test program of the Debug tree links in an eighth of the time GNU ld takes.
  find_program(VUK_LLD ld.lld)
  if(VUK_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The sanitizer build, which is also the fuzz build: every target under
# AddressSanitizer and UndefinedBehaviorSanitizer (which stops at its first
# finding); with VUK_BUILD_FUZZ, the libraries the fuzz targets link are
# instrumented for coverage as well and the fuzz targets add libFuzzer's main
# (fuzz/CMakeLists.txt). One clang tree serves both: make asan-test, make fuzz.
# It is optimised a little (-O1), as these sanitizers are meant to be run: the
# sanitizer tests take about a sixth less time than unoptimised, and the fuzz
# targets get through more inputs in their time; every check and stack trace
# stays (frame pointers kept, debug information on).
if(VUK_SANITIZE OR VUK_BUILD_FUZZ)
  add_compile_options(-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
