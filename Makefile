# Front door of the project. `make play` and `make test` work on a fresh machine.
JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
# Each benchmark runs this often; the table takes the medians (a shared machine
# slows some runs).
BENCH_REPETITIONS ?= 3
# Where `make install` puts the game (DESTDIR stages it for packaging).
PREFIX ?= /usr/local

.PHONY: setup build play test test-sanitize bench install clean fuzz soak

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/bin/emberleap

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(SANITIZE_BUILD)/build.ninja:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMBERLEAP_SANITIZE=ON -DEMBERLEAP_BENCH=OFF

test-sanitize: setup $(SANITIZE_BUILD)/build.ninja
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Benchmarks are measured in a Release build (the folder is switched to Release if it
# was configured otherwise). Every program writes its JSON report; the table at the
# end holds each figure against its goal. A failing program fails the target after
# the table; a missed goal does not.
bench: setup $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)
	@rm -rf $(BUILD)/bench-results
	@mkdir -p $(BUILD)/bench-results
	@status=0; \
	for b in $(BUILD)/bin/*_bench; do \
	  echo "== $$b"; \
	  $$b --benchmark_repetitions=$(BENCH_REPETITIONS) \
	    --benchmark_out=$(BUILD)/bench-results/$$(basename $$b).json --benchmark_out_format=json || status=1; \
	done; \
	$(BUILD)/bin/benchtable $(BUILD)/bench-results || status=1; \
	exit $$status

# The install tree knows its prefix (the launcher entry names the executable there).
install: setup $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX="$(abspath $(PREFIX))"
	cmake --build $(BUILD) -j $(JOBS) --target emberleap
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# libFuzzer targets (clang, ASan + UBSan) for FUZZ_SECONDS each, one after another
# (FUZZ_ONLY="name ..." runs those); a crash, leak,
# timeout or broken check fails. New inputs go to $(FUZZ_BUILD)/fuzz-corpus, crashes
# to $(FUZZ_BUILD)/fuzz-artifacts; the seeds in the source tree are only read.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# Inputs up to 1 MiB: libFuzzer's default of 4 KB never reaches deep nesting.
FUZZ_MAX_LEN ?= 1048576
FUZZ_TARGETS = save_file_fuzz:tests/fixtures/corpus/save \
  scene_file_fuzz:fuzz/corpus/scene_file_fuzz \
  input_script_fuzz:fuzz/corpus/input_script_fuzz \
  config_file_fuzz:fuzz/corpus/config_file_fuzz \
  best_times_fuzz:fuzz/corpus/best_times_fuzz \
  pad_mapping_fuzz:fuzz/corpus/pad_mapping_fuzz \
  image_header_fuzz:fuzz/corpus/image_header_fuzz \
  atlas_file_fuzz:fuzz/corpus/atlas_file_fuzz \
  project_file_fuzz:fuzz/corpus/project_file_fuzz \
  tiled_map_fuzz:fuzz/corpus/tiled_map_fuzz
FUZZ_RUN = $(if $(FUZZ_ONLY),$(filter $(addsuffix :%,$(FUZZ_ONLY)),$(FUZZ_TARGETS)),$(FUZZ_TARGETS))

fuzz: setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DEMBERLEAP_FUZZ=ON -DEMBERLEAP_FUZZ_WHOLE_LIBS=ON -DEMBERLEAP_SANITIZE=OFF -DEMBERLEAP_TESTS=OFF -DEMBERLEAP_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target generate_assets $(foreach t,$(FUZZ_RUN),$(word 1,$(subst :, ,$(t))))
	@for pair in $(FUZZ_RUN); do \
	  t=$${pair%%:*}; seeds=$${pair#*:}; \
	  mkdir -p $(FUZZ_BUILD)/fuzz-corpus/$$t $(FUZZ_BUILD)/fuzz-artifacts/$$t; \
	  echo "== $$t for $(FUZZ_SECONDS) s (seeds: $$seeds)"; \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 $(FUZZ_BUILD)/bin/$$t -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) \
	    -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/fuzz-artifacts/$$t/ \
	    $(FUZZ_BUILD)/fuzz-corpus/$$t $$seeds || { echo "== $$t FAILED: see $(FUZZ_BUILD)/fuzz-artifacts/$$t"; exit 1; }; \
	done

# An hour of simulated play (SOAK_MINUTES) over every level, under ASan and
# LeakSanitizer; fails on a crash, a leak or a count that keeps growing.
SOAK_BUILD ?= build-soak
SOAK_MINUTES ?= 60
SOAK_SEED ?= 1

soak: setup
	cmake -S . -B $(SOAK_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMBERLEAP_SANITIZE=ON -DEMBERLEAP_BENCH=OFF
	cmake --build $(SOAK_BUILD) -j $(JOBS) --target generate_assets soak
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(SOAK_BUILD)/bin/soak --minutes $(SOAK_MINUTES) --seed $(SOAK_SEED)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
