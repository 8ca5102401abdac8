# The two commands a newcomer needs: `make play` and `make test`. Both install what
# is missing, configure and build first.
JOBS ?= $(shell nproc)

.PHONY: deps build play test bench asan-test validate format clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

play: build
	@scripts/play

test: build
	@cd build/dev && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/run-benchmarks

asan-test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@cd build/asan && ctest --output-on-failure -j $(JOBS)

validate: build
	@build/dev/app/lampion --validate

format:
	@find src app tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
