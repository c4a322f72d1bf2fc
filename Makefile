# The README's commands. Each one installs what is missing, configures and builds.
JOBS ?= $(shell nproc)

.PHONY: play test bench fuzz deps build-dev build-release format format-check install

deps:
	@scripts/install-deps

build-dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build-release
	build/release/src/app/corvane $(ARGS)

test: build-dev
	ctest --preset dev -j $(JOBS)

bench: build-release
	@set -e; for b in build/release/bench/bench_*; do \
		[ -x "$$b" ] || continue; echo "== $$b"; "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; \
	done

# Each libFuzzer target for FUZZ_SECONDS, its corpus kept in build/fuzz/corpus.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fuzz_colour fuzz_records fuzz_store
fuzz:
	@scripts/install-deps fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@scripts/fuzz-seeds build/fuzz/corpus
	@set -e; for t in $(FUZZ_TARGETS); do \
		echo "== $$t ($(FUZZ_SECONDS) s)"; \
		build/fuzz/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			build/fuzz/corpus/$$t; \
	done

PREFIX ?= /usr/local
install: build-release
	cmake --install build/release --prefix $(PREFIX)

format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fails, naming each file and line, when a C++ file is not formatted.
format-check:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
