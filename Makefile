BUILD ?= build
# Extra CMake options, e.g. -DQUPO_WERROR=ON -DQUPO_SANITIZE=ON
CMAKE_OPTIONS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test sanitize demo fuzz screenshots install package clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTIONS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-app $(BUILD)/bin/qupo

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, as CI runs them.
sanitize:
	@$(MAKE) test BUILD=build-sanitize CMAKE_OPTIONS="-DQUPO_SANITIZE=ON $(CMAKE_OPTIONS)"

# Every job without a pen, a CD or the vendor's server: sample data, a local
# update server and the application, all under $(BUILD)/demo.
demo: build
	@scripts/demo $(BUILD)

# libFuzzer targets in build-fuzz, each run for FUZZ_SECONDS (default 60); not in CI.
fuzz: deps
	@scripts/fuzz

screenshots: build
	@scripts/screenshots $(BUILD) screenshots docs

install: build
	@cmake --install $(BUILD)

# A Debian package of the application under build/ (installs to /usr).
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	@rm -rf $(BUILD)
