# The README's commands. Each one installs what is missing, configures and builds.
JOBS ?= $(shell nproc)

.PHONY: play test bench deps build-dev build-release format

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

format:
	find src tests bench examples -name '*.cpp' -o -name '*.h' | xargs clang-format -i
