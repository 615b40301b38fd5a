# Two set-up commands: `make run` and `make test`. Everything else is a step of them.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DVELTRONA_WARNINGS_AS_ERRORS=ON

.PHONY: deps configure build test run bench tsan clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	@scripts/run-tonedesk $(BUILD_DIR)

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

# The thread tests (transfer ring and worker) under ThreadSanitizer, in a build of their own.
TSAN_DIR ?= build-tsan
tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRONA_SANITIZE=thread >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target ring_test ring_link_test
	@cd $(TSAN_DIR) && ctest --output-on-failure -j $(JOBS) -L ring

clean:
	rm -rf $(BUILD_DIR)
