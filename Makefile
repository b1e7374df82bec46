# Two entry points for a fresh machine:
#   make run   installs what is needed, builds and starts the application
#   make test  installs what is needed, builds and runs every test
BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: run test deps build build-asan test-core test-asan test-ui test-e2e format clean

deps:
	bash scripts/install-deps

# Our builds treat warnings as errors and build the tests and benchmarks; a plain CMake build does
# neither. The optimisation is RelWithDebInfo's; its debug information is line tables only (-g1),
# enough for stacks and profiles, and much cheaper to produce. A change here configures the build
# folder again.
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENBAR_WERROR=ON -DQUENBAR_BUILD_TESTS=ON \
	-DQUENBAR_BUILD_BENCH=ON "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
	"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

$(BUILD)/build.ninja: Makefile
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	touch $@

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/platform/quenbar

# The tests build the release tree themselves, beside the sanitizer trees.
test: deps $(BUILD)/build.ninja
	bash scripts/run-tests $(BUILD) $(SAN_BUILD)

format:
	find src tools tests bench fuzz -name '*.cpp' -o -name '*.hpp' 2>/dev/null | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) build-fuzz build-tsan
