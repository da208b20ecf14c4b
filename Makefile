# The two commands of the README. Everything else is CMake's business.
BUILD ?= build
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Tests run at once, every core unless set (from the environment too, as ctest itself reads
# it): a shared machine lowers it as CMAKE_BUILD_PARALLEL_LEVEL lowers the build's jobs.
CTEST_PARALLEL_LEVEL ?= $(shell nproc)

.PHONY: run test build deps configure package bench build-cost clean sanitize fuzz fuzz-replay guide-pictures

deps:
	./scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

# Only what the programs need: tests and benchmarks are make test's.
run: configure
	cmake --build $(BUILD) --target programs
	$(BUILD)/bin/norvapoll

# The Debian package and the per-user setup kit, in $(BUILD): only what they install is built.
package: configure
	cmake --build $(BUILD) --target programs setup uninstall
	cd $(BUILD) && cpack

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(CTEST_PARALLEL_LEVEL) --output-log Testing/make-test.log; status=$$?; \
	  $(CURDIR)/scripts/slowest-tests Testing/make-test.log 10; exit $$status

# Every benchmark program at its full size (make test runs each once at a small size).
bench: build
	for program in $$(cat $(BUILD)/benchmarks.txt); do echo "== $$program"; $(BUILD)/bin/$$program || exit 1; done

# A clean build in a temporary folder: CPU seconds and CPU seconds per 1,000 lines of C++.
build-cost: deps
	./scripts/build-cost $(CMAKE_FLAGS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own folder.
# The run's output is kept in Testing/make-sanitize.log: LastTest.log does not last the run,
# as a test that lists the suite (ctest -N) starts it afresh. Each test has the runtime's
# options as its environment (cmake/NorvaSanitize.cmake): `ctest -R NAME` in the folder runs
# one as this run does.
SANITIZE_BUILD ?= build-sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DNORVA_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(CTEST_PARALLEL_LEVEL) \
	  --output-log Testing/make-sanitize.log

# Each fuzz target under libFuzzer (clang) for FUZZ_SECONDS, starting from its corpus in
# fuzz/corpus/<name>; inputs that reach new code are kept in $(FUZZ_BUILD)/finds/<name>
# (copy the ones worth keeping into the corpus), a crash in fuzz/<name>-crash-*.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++-14
fuzz: deps
	@command -v $(FUZZ_CXX) >/dev/null || { echo "make fuzz needs $(FUZZ_CXX) (apt-get install clang-14)"; exit 1; }
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DNORVA_SANITIZE=ON -DNORVA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_all
	. $(abspath $(FUZZ_BUILD))/sanitize.env && for name in $$(ls fuzz/corpus); do \
	  mkdir -p $(FUZZ_BUILD)/finds/$$name && \
	  $(FUZZ_BUILD)/bin/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) \
	    -artifact_prefix=fuzz/$$name- $(FUZZ_BUILD)/finds/$$name fuzz/corpus/$$name || exit 1; \
	done

# The fuzz targets' corpus replays built by make fuzz's compiler, without sanitizers or
# libFuzzer: CI runs it, so code only that compiler refuses cannot break make fuzz unseen.
FUZZ_REPLAY_BUILD ?= build-fuzz-replay
fuzz-replay: deps
	cmake -S . -B $(FUZZ_REPLAY_BUILD) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX)
	cmake --build $(FUZZ_REPLAY_BUILD) --target fuzz_all
	cd $(FUZZ_REPLAY_BUILD) && ctest --output-on-failure -R '^fuzz\.' -j$(CTEST_PARALLEL_LEVEL) \
	  --output-log Testing/make-fuzz-replay.log

# The user's guide's pictures, taken offscreen from the program's own screens: run it when
# screens change and commit the pictures (make test does not run it).
guide-pictures: build
	QT_QPA_PLATFORM=offscreen NORVAPOLL_TICK_SPEED=20 \
	  $(BUILD)/bin/norva-demo-polls --folder=$$(mktemp -d) --grab=docs/guide/pictures/poll-browser.png
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/norva-guide-pictures docs/guide/pictures

clean:
	rm -rf $(BUILD)
