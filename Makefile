# The two commands that do everything: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test clean bench fuzz test-sanitize package

all: build

deps:
	@sh scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# Opens the editor on the demo program directory that the build draws.
run: build
	$(BUILD)/cvmenued --dir $(BUILD)/demo

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# The Debian package (build/cvmenued_*.deb), for `apt install ./build/cvmenued_*.deb`.
package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)

# Benchmarks: a release build of its own, then the table of figures.
# `make bench BENCH_JSON=FILE` also writes Google Benchmark's JSON to FILE.
BENCH_BUILD ?= build-bench
BENCH_JSON ?=
BENCH_ARGS ?=
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=ON -DCV_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target cvbench
	QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bench/cvbench $(BENCH_ARGS) \
	  $(if $(BENCH_JSON),--benchmark_out=$(abspath $(BENCH_JSON)) --benchmark_out_format=json)
