# Two entry points, each setting up the machine first:
#   make run   builds the library and runs the example host on the example template
#   make test  builds and runs the test suite, plain and under ASan/UBSan
# and, outside CI, the libFuzzer builds with clang:
#   make fuzz                          builds every fuzz target in build-fuzz/
#   make fuzz-run T=<name> [SECS=600]  fuzzes one target from its seeds
BUILD      ?= build
BUILD_SAN  ?= build-san
BUILD_FUZZ ?= build-fuzz
FUZZ_CC    ?= clang-19
FUZZ_CXX   ?= clang++-19
SECS       ?= 600
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)

.PHONY: setup configure build run test test-plain test-san bench fuzz fuzz-run clean

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNASK_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/examples/vornask_host examples/invoice/template.yml examples/invoice/definitions.yml examples/invoice/params.json

test-plain: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-san: setup
	@cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNASK_SANITIZE=ON -DVORNASK_BENCH=OFF -DVORNASK_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)
	@ctest --test-dir $(BUILD_SAN) -j $(JOBS) --output-on-failure

test: test-plain test-san

bench: build
	@for b in $(BUILD)/bench/bench_*; do $$b; done

fuzz:
	@scripts/setup fuzz
	@cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=$(FUZZ_CC) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DVORNASK_FUZZ=ON -DVORNASK_TESTS=OFF -DVORNASK_BENCH=OFF -DVORNASK_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz

fuzz-run: fuzz
	@test -n "$(T)" || { echo "usage: make fuzz-run T=<name> [SECS=600]" >&2; exit 2; }
	@$(BUILD_FUZZ)/tests/fuzz/run_$(T) -max_total_time=$(SECS)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ)
