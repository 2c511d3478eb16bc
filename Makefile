# Two commands for a fresh Debian 12 machine: `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE   := cmake

.PHONY: all deps build run test shots bench test-asan clean package fuzz translations format

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: CMakeLists.txt
	$(CMAKE) -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	$(CMAKE) --build $(BUILD) -j $(JOBS)

# Starts Velmora 1.0 in run/, creating run/base.mdb from the starter data when it is missing.
run: build
	@mkdir -p run
	@if [ ! -f run/base.mdb ]; then $(BUILD)/data/velmora-newbase run/base.mdb && echo "Created run/base.mdb with the starter data."; fi
	cd run && ../$(BUILD)/editions/velmora-1.0

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Lays out every C++ source as .clang-format says (the test format_check fails on any that is not).
format: deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Brings translations/velmora_ru.ts up to date with the messages in the sources (then translate
# the new entries, e.g. with Qt Linguist; the test translations_complete finds any left out).
translations: deps $(BUILD)/build.ninja
	$(CMAKE) --build $(BUILD) --target velmora_update_translations

# PNG pictures of every window of every edition, in shots/.
shots: build
	@mkdir -p shots
	QT_QPA_PLATFORM=offscreen $(BUILD)/tests/velmora-shots shots

# The .deb package, in build-package/: a build of its own, without the tests, where a compiler
# warning does not stop the build (development and CI builds keep -Werror).
package: deps
	$(CMAKE) -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=OFF -DVELMORA_BUILD_TESTS=OFF
	$(CMAKE) --build build-package -j $(JOBS) --target package

bench: deps
	$(CMAKE) -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON -DVELMORA_BUILD_TESTS=OFF
	$(CMAKE) --build build-bench -j $(JOBS)
	cd build-bench/bench && ./velmora-bench

test-asan: deps
	$(CMAKE) -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
	$(CMAKE) --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# Each fuzzer for FUZZ_SECONDS, in a clang build of its own; a finding fails with its input saved in
# build-fuzz/findings/.
FUZZ_SECONDS ?= 60
fuzz: deps
	$(CMAKE) -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF
	$(CMAKE) --build build-fuzz -j $(JOBS) --target velmora-fuzzers
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-bench build-asan build-fuzz build-package shots
