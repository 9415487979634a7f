# Two entry points, each setting up the machine first:
#   make run   builds the library and runs the example host on the example template
#   make test  builds and runs the test suite, plain and under ASan/UBSan
BUILD      ?= build
BUILD_SAN  ?= build-san
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)

.PHONY: setup configure build run test test-plain test-san bench clean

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

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
