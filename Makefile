# SPDX-License-Identifier: GPL-3.0-or-later
# `make run` and `make test` do all the set-up on a fresh Debian machine.
BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?=
# The sanitizer build (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# every report fatal); the fuzz targets are built in it too.
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 60
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp

.PHONY: all deps configure build run demo test bench bench-scaling clean sanitize-configure sanitize fuzz

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The desktop manager (on a virtual display, with a screenshot, when there is
# no display).
run: build
	@scripts/run-manager $(BUILD)/bin

# The zef command line on the bundled data.
demo: build
	@scripts/demo $(BUILD)/bin

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bin/zef-bench
	@$(BUILD)/bin/zef-preview-bench
	@bench/manager-startup $(BUILD)/bin
	@QT_QPA_PLATFORM=offscreen $(BUILD)/bin/batch-dialog-latency 8 96

# The lyrics service over a large library, one process against two over one
# PostgreSQL database (SONGS songs, LOAD_SECONDS of load for each run).
SONGS ?= 1000000
LOAD_SECONDS ?= 10
bench-scaling: build
	@bench/service-scaling $(BUILD)/bin $(SONGS) $(LOAD_SECONDS)

clean:
	rm -rf $(BUILD)

sanitize-configure: deps
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DZEF_SANITIZE=ON -DZEF_BUILD_FUZZ=ON -DZEF_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null

# The whole test suite under the sanitizers.
sanitize: sanitize-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS on its corpus; a finding fails.
fuzz: sanitize-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target zef-fuzzers
	@fuzz/run-fuzzers $(ASAN_BUILD) $(FUZZ_SECONDS)
