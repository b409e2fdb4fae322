# The two commands that do everything: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps deps-run build run rundir test clean bench fuzz fuzz-build fuzz-menufile fuzz-bitmap fuzz-seeds test-sanitize package monkey

all: build

# Every package: building and running, and the tests, benchmarks, fuzzing
# and the package check.
deps:
	@sh scripts/install-deps.sh

# Only what building and running the editor, the player and the demo need.
deps-run:
	@sh scripts/install-deps.sh run

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

# The whole build, the tests included. CMake runs again each time, so that
# the tools `deps` has just installed are found even in a build directory
# that `make run` made without them.
build: deps
	$(CONFIGURE) -DCV_TESTS=ON
	cmake --build $(BUILD) -j$(JOBS)

# Opens the editor on a copy of the demo program directory that the build
# draws. Only the editor, the player and the demo are built; a build
# directory that `make run` makes has no tests until `make test` adds them.
# The copy is made only when it is missing, so what an author saves there
# stays; the build draws $(BUILD)/demo afresh whenever the demo changes.
# Remove $(RUN_DIR) for a fresh copy.
RUN_DIR ?= $(BUILD)/run-demo
RUN_TARGETS = cvmenued corvplay demo demo-manual
run: deps-run
	@test -f $(BUILD)/CMakeCache.txt || $(CONFIGURE) -DCV_TESTS=OFF
	cmake --build $(BUILD) -j$(JOBS) --target $(RUN_TARGETS)
	@$(MAKE) --no-print-directory rundir
	$(BUILD)/cvmenued --dir $(RUN_DIR)

rundir:
	@test -e $(RUN_DIR) || { rm -rf $(RUN_DIR).part && cp -r $(BUILD)/demo $(RUN_DIR).part && mv $(RUN_DIR).part $(RUN_DIR); }

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# The Debian package (build/cvmenued_*.deb), for `apt install ./build/cvmenued_*.deb`,
# then lintian on it: any error or warning fails the target.
package: build
	cmake --build $(BUILD) --target package
	sh packaging/lint-package.sh $(BUILD)

# The suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (leak detection on) in a build directory of its own. Leaks that Qt, the
# font libraries and the system libraries leave at exit are suppressed by
# tests/lsan.supp; nothing of ours is.
SAN_BUILD ?= build-sanitize
SAN_ENV = QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

$(SAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCV_SANITIZE=ON $(CMAKE_FLAGS)

test-sanitize: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j$(JOBS)

# Fuzzes the menu file reader and then the bitmap decoder, each for
# FUZZ_SECONDS (60 by default), with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Any crash, hang (10 s for one input), leak or
# sanitizer report fails the target and leaves the input as crash-*,
# timeout-* or leak-* in $(FUZZ_BUILD)/findings. New inputs go to
# $(FUZZ_BUILD)/corpus and $(FUZZ_BUILD)/corpus-bitmap; fuzz/corpus and
# fuzz/corpus-bitmap hold the committed seeds. `make fuzz-menufile` and
# `make fuzz-bitmap` run one of them.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_FLAGS ?=
FUZZ_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo

fuzz-build: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

fuzz: fuzz-menufile fuzz-bitmap

fuzz-menufile: fuzz-build
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	$(FUZZ_ENV) $(FUZZ_BUILD)/fuzz_menufile -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
		-max_len=65536 -dict=fuzz/menufile.dict -print_final_stats=1 \
		-artifact_prefix=$(FUZZ_BUILD)/findings/ $(FUZZ_FLAGS) \
		$(FUZZ_BUILD)/corpus fuzz/corpus

# Pictures up to the limits are decoded whatever the input's length, so
# the memory bound leaves room for the largest (256 MiB) twice.
fuzz-bitmap: fuzz-build
	mkdir -p $(FUZZ_BUILD)/corpus-bitmap $(FUZZ_BUILD)/findings
	$(FUZZ_ENV) $(FUZZ_BUILD)/fuzz_bitmap -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
		-malloc_limit_mb=600 -max_len=65536 -dict=fuzz/bitmap.dict -print_final_stats=1 \
		-artifact_prefix=$(FUZZ_BUILD)/findings/bitmap- $(FUZZ_FLAGS) \
		$(FUZZ_BUILD)/corpus-bitmap fuzz/corpus-bitmap

# Writes the seed corpora afresh: the menus with the editor's own writer,
# the bitmaps byte by byte.
fuzz-seeds: fuzz-build
	$(FUZZ_BUILD)/cvseedgen fuzz/corpus
	mkdir -p fuzz/corpus-bitmap
	$(FUZZ_BUILD)/cvbitmapseeds fuzz/corpus-bitmap

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)

# Benchmarks: a release build of its own, then the table of figures.
# `make bench BENCH_JSON=FILE` also writes Google Benchmark's JSON to FILE.
# `make bench BENCH_LARGE=1` adds the CD image's process pairs (100,000 files
# against xorriso, which takes minutes, and 1 GB against cat).
BENCH_BUILD ?= build-bench
BENCH_JSON ?=
BENCH_ARGS ?=
BENCH_LARGE ?=
bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCV_BENCH=ON -DCV_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target cvbench
	QT_QPA_PLATFORM=offscreen $(if $(BENCH_LARGE),CV_BENCH_LARGE=1) $(BENCH_BUILD)/bench/cvbench $(BENCH_ARGS) \
	  $(if $(BENCH_JSON),--benchmark_out=$(abspath $(BENCH_JSON)) --benchmark_out_format=json)

# Random input for the editor's windows under the sanitizers: one run of
# MONKEY_SECONDS for each seed of MONKEY_SEEDS, side by side, each on its
# own Xvfb and its own copy of the demo directory. Logs (the last actions
# before a fault) go to $(SAN_BUILD)/monkey. Not part of `make test`.
MONKEY_SEEDS ?= 1
MONKEY_SECONDS ?= 300

monkey: deps $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j$(JOBS) --target cvmonkey demo
	sh scripts/monkey.sh $(SAN_BUILD) $(MONKEY_SECONDS) $(MONKEY_SEEDS)
