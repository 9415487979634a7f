# Entry points, each setting up the machine first:
#   make run      builds the library, validates the example invoice and renders it to build/invoice.pdf
#   make examples renders every document under examples/ to a PDF and a preview of its
#                 first page in build/examples-out/, and copies the previews to docs/images/
#   make test  builds and runs the test suite, plain and under ASan/UBSan, then
#              checks the reference documentation against the build
#   make bench builds and runs the benchmarks (figures in docs/PERFORMANCE.md)
# for the reference documentation:
#   make reference-generate  normalises the catalog and regenerates the tables
#   make reference-check     audits the tables, the pages and the catalog
# and, outside CI, the libFuzzer builds with clang:
#   make fuzz                          builds every fuzz target in build-fuzz/
#   make fuzz-run T=<name> [SECS=600]  fuzzes one target from its seeds
#
# `make test CXX=clang++-19` builds with clang instead (own build folders,
# build-clang and build-san-clang); GCC is the default and what CI uses.
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)

# A clang compiler given as CXX brings its C compiler and its own folders.
ifneq ($(findstring clang,$(notdir $(CXX))),)
  COMPILER_TAG := -clang
  CC := $(subst clang++,clang,$(CXX))
  COMPILERS := -DCMAKE_CXX_COMPILER=$(CXX) -DCMAKE_C_COMPILER=$(CC)
endif
BUILD      ?= build$(COMPILER_TAG)
BUILD_SAN  ?= build-san$(COMPILER_TAG)
BUILD_FUZZ ?= build-fuzz
FUZZ_CC    ?= clang-19
FUZZ_CXX   ?= clang++-19
SECS       ?= 600
# The sanitizer build compiles each target in unity batches: it is the
# slowest build of the suite, and the plain build keeps every file compiled
# on its own.
UNITY_SAN  ?= ON

.PHONY: setup configure build run examples test test-plain test-san bench fuzz fuzz-run clean \
        reference-generate reference\:generate reference-check

setup:
	@scripts/setup $(if $(COMPILER_TAG),clang)

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja $(COMPILERS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNASK_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

INVOICE    := examples/invoice/template.yml examples/invoice/definitions.yml examples/invoice/params.json

run: build
	@$(BUILD)/examples/vornask_host $(INVOICE)
	@$(BUILD)/examples/vornask_host --render --out $(BUILD)/invoice.pdf $(INVOICE)

EXAMPLES     := invoice letter manuscript badges
EXAMPLES_OUT := $(BUILD)/examples-out
# Pixels per point of the committed previews: small enough for the README,
# large enough to read.
PREVIEW_SCALE := 0.8

# Each example is rendered and previewed through the example host; its
# output goes to a log, shown when the call fails, and a run that writes
# nothing fails the target.
examples: build
	@mkdir -p $(EXAMPLES_OUT) docs/images
	@for e in $(EXAMPLES); do \
	  files="examples/$$e/template.yml examples/$$e/definitions.yml examples/$$e/params.json"; \
	  pdf=$(EXAMPLES_OUT)/$$e.pdf; png=$(EXAMPLES_OUT)/$$e.png; log=$(EXAMPLES_OUT)/$$e.log; \
	  rm -f $$pdf $$png; \
	  { $(BUILD)/examples/vornask_host --render --out $$pdf $$files && \
	    $(BUILD)/examples/vornask_host --preview --page 1 --scale $(PREVIEW_SCALE) --out $$png $$files; } >$$log 2>&1; \
	  if [ ! -f $$pdf ] || [ ! -f $$png ]; then cat $$log; echo "examples: $$e failed" >&2; exit 1; fi; \
	  cp $$png docs/images/example-$$e.png; \
	  echo "examples: $$pdf, $$png"; \
	done

test-plain: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-san: setup
	@cmake -S . -B $(BUILD_SAN) -G Ninja $(COMPILERS) -DCMAKE_BUILD_TYPE=Debug -DVORNASK_SANITIZE=ON -DVORNASK_BENCH=OFF \
	  -DVORNASK_UNITY=$(UNITY_SAN) -DVORNASK_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)
	@ctest --test-dir $(BUILD_SAN) -j $(JOBS) --output-on-failure

test: test-plain test-san reference-check

AUTHOR     = $(BUILD)/tools/author/vornask-author
REFERENCE  = docs/reference

# The catalog is built into the tool, so it is rebuilt after normalising.
reference-generate: build
	@$(AUTHOR) catalog normalise src/authoring/reference/catalog.json
	@cmake --build $(BUILD) -j $(JOBS) --target vornask-author
	@$(AUTHOR) tables generate $(REFERENCE)/tables.yml

# The name the generated tables' start markers give.
reference\:generate: reference-generate

reference-check: build
	@$(AUTHOR) tables generate --check $(REFERENCE)/tables.yml
	@$(AUTHOR) tables audit $(REFERENCE)/tables.yml
	@$(AUTHOR) pages audit $(REFERENCE)/*.md
	@$(AUTHOR) annotations audit --catalog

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
	rm -rf build build-san build-clang build-san-clang $(BUILD_FUZZ)
