# Entry points. `make test` and `make run` install what is missing first.
BUILD       ?= build
BUILD_TYPE  ?= Debug
PREFIX      ?= /usr/local
ASAN_BUILD  ?= build-asan
BENCH_BUILD ?= build-bench
JOBS        ?= $(shell nproc)
CTEST_ARGS  ?=
CMAKE_ARGS  ?=

.PHONY: deps configure build test run install package asan-build asan-test bench bench-programs bench-check fuzz format format-check clean

deps:
	scripts/install-deps
	mkdir -p $(BUILD)
	touch $(DEPS_STAMP)

CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

configure: deps
	$(CONFIGURE)

# A tree is configured when it is new, of another build type, or CMAKE_ARGS
# asks for something; otherwise it is only brought up to date (Ninja configures
# again by itself when a CMake file changed).
build: deps
	@if [ ! -f $(BUILD)/build.ninja ] || [ -n "$(CMAKE_ARGS)" ] || \
	  ! grep -qx 'CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)' $(BUILD)/CMakeCache.txt; then \
	  echo '$(CONFIGURE)'; $(CONFIGURE); fi
	cmake --build $(BUILD) -j $(JOBS)

test: build
	scripts/test-session ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The program against the local demonstration service (tools/test-service --demo),
# which stops when the program ends. Only what the program needs is built (the
# target quorvik-run: the program, its libraries and its resource folder; the
# tests are built by `make build` and `make test`). A configured build tree is
# only brought up to date (Ninja configures again by itself when a CMake file
# changed), and the packages are checked again only when scripts/install-deps
# changed since they were last checked: an unchanged tree starts the program at once.
DEPS_STAMP = $(BUILD)/.install-deps.stamp

$(DEPS_STAMP): scripts/install-deps
	scripts/install-deps
	mkdir -p $(BUILD)
	touch $@

run: $(DEPS_STAMP)
	@if [ -f $(BUILD)/build.ninja ]; then cmake --build $(BUILD) -j $(JOBS) --target quorvik-run; \
	else $(CONFIGURE) && cmake --build $(BUILD) -j $(JOBS) --target quorvik-run; fi
	scripts/run-demo $(BUILD)/bin/quorvik

# The program, its libraries, resources and desktop files under $(PREFIX)
# (bin/, lib/quorvik/, share/); the tree can be moved afterwards.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package $(BUILD)/quorvik_<version>_<arch>.deb, for
# `apt install ./$(BUILD)/quorvik_*.deb`. A release package comes from a
# release tree: make package BUILD=build-release BUILD_TYPE=Release
package: build
	cmake --build $(BUILD) --target package

# One clang tree under AddressSanitizer and UndefinedBehaviorSanitizer serves
# both the sanitizer tests and the libFuzzer targets (cmake/VUKCompilerOptions.cmake).
SANITIZER_CONFIGURE = cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVUK_SANITIZE=ON -DVUK_BUILD_FUZZ=ON $(CMAKE_ARGS)

# Configured when new or when CMAKE_ARGS asks for something (as `build` above).
SANITIZER_CONFIGURE_IF_NEW = if [ ! -f $(ASAN_BUILD)/build.ninja ] || [ -n "$(CMAKE_ARGS)" ]; then \
	echo '$(SANITIZER_CONFIGURE)'; $(SANITIZER_CONFIGURE); fi

asan-build: deps
	@$(SANITIZER_CONFIGURE_IF_NEW)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

asan-test: asan-build
	scripts/test-session ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE '^locale$$' $(CTEST_ARGS)

# The benchmark programs in Release, for their figures (run by hand; bench/README.md).
bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVUK_BUILD_TESTS=OFF -DVUK_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vuk_benchmarks

# The benchmark programs built into the Debug build folder on top of the
# libraries `make build` made there: a few programs to compile and link instead
# of a whole Release build.
bench-programs: build
	@if ! grep -qx 'VUK_BUILD_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt; then \
	  echo 'cmake -S . -B $(BUILD) -DVUK_BUILD_BENCH=ON'; cmake -S . -B $(BUILD) -DVUK_BUILD_BENCH=ON; fi
	cmake --build $(BUILD) -j $(JOBS) --target vuk_benchmarks

# Every case of every benchmark program run once, to show that each still does
# its work (no figure is judged).
bench-check: bench-programs
	BENCH_JOBS=$(JOBS) scripts/test-session scripts/run-benchmarks $(BUILD)

# Every fuzz target for a bounded time (FUZZ_SECONDS) over its seed corpus,
# built in the sanitizer tree.
fuzz: deps
	@$(SANITIZER_CONFIGURE_IF_NEW)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target vuk_fuzzers
	scripts/run-fuzzers $(ASAN_BUILD)

FORMAT_SOURCES = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(FORMAT_SOURCES)

format-check:
	clang-format --dry-run --Werror $(FORMAT_SOURCES)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD)
