# Two set-up commands: `make run` and `make test`. Everything else is a step of them.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DVELTRONA_WARNINGS_AS_ERRORS=ON

# The compiler cache, when it is there (scripts/install-deps installs it): a build of
# sources compiled before, here or in a fresh clone in another folder, takes them
# from the cache. Paths below this folder are hashed relative to it.
ifneq ($(shell command -v ccache 2>/dev/null),)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
# The precompiled headers (cmake/VeltronaPrecompiledHeaders.cmake): without this
# ccache would compile every source that uses one instead of caching it.
export CCACHE_SLOPPINESS := pch_defines,time_macros
LAUNCHER := -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
endif

.PHONY: all deps configure build build-for-run test run run-updater bench package asan tsan clean

# `make` alone builds the programs: what `make run` builds, without starting them.
all: build-for-run

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) $(LAUNCHER) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# `make run` and `make run-updater` build only what they start: the three
# programs, procsim and the sample files, and what `cmake --install` copies
# beside the programs (manual pages, menu icons); no test, no benchmark.
RUN_TARGETS := installed_files procsim sample_program

build-for-run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(RUN_TARGETS)

run: build-for-run
	@scripts/run-tonedesk $(BUILD_DIR)

run-updater: build-for-run
	@scripts/run-updater $(BUILD_DIR)

# The Debian package (build-package/package/veltrona_<version>_<arch>.deb), built
# without the tests, installed under /usr, checked by lintian.
PACKAGE_DIR ?= build-package
# Debian's hardening: stack protector, checked string functions, read-only relocations.
PACKAGE_HARDENING := "-DCMAKE_CXX_FLAGS=-fstack-protector-strong -D_FORTIFY_SOURCE=2" \
  "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro,-z,now"
package:
	@scripts/install-deps package
	@cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRONA_WARNINGS_AS_ERRORS=ON \
	  -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr $(PACKAGE_HARDENING) >/dev/null
	@cmake --build $(PACKAGE_DIR) -j $(JOBS)
	@cd $(PACKAGE_DIR) && cpack -G DEB
	@lintian --fail-on error $(PACKAGE_DIR)/package/*.deb

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

# The whole suite under the sanitizers, each in a build of its own: `make asan`
# (AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer) and `make tsan`
# (ThreadSanitizer). Any report stops the program and fails its test. The
# suppression files and the options are in tests/sanitizers/; they cover only
# reports from libraries of the system, never the project's own code. The build
# runs programs of its own (the icons), so it gets the same options.
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
SANITIZER_FILES := $(CURDIR)/tests/sanitizers
include tests/sanitizers/options.mk

asan: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) \
	  -DVELTRONA_SANITIZE=address,undefined,float-cast-overflow >/dev/null
	@$(ASAN_TEST_ENV) cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && $(ASAN_TEST_ENV) ctest --output-on-failure -j $(JOBS)

tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) -DVELTRONA_SANITIZE=thread >/dev/null
	@$(TSAN_TEST_ENV) cmake --build $(TSAN_DIR) -j $(JOBS)
	@cd $(TSAN_DIR) && $(TSAN_TEST_ENV) ctest --output-on-failure -j $(JOBS)

# Every build folder the targets above and tools/fuzz-* make.
clean:
	rm -rf $(BUILD_DIR) $(PACKAGE_DIR) $(ASAN_DIR) $(TSAN_DIR) build-fuzz
