# The two commands of the README. Everything else is CMake's business.
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test build deps configure bench build-cost clean

deps:
	./scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/bin/norvapoll

test: build
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

bench: build
	$(BUILD)/bin/bench_table
	$(BUILD)/bin/bench_records

# A clean build in a temporary folder: CPU seconds and CPU seconds per 1,000 lines of C++.
build-cost: deps
	./scripts/build-cost $(CMAKE_FLAGS)

clean:
	rm -rf $(BUILD)
