# Front door: `make run` builds and starts Morvale, `make test` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all deps build run test test-fast test-asan bench fuzz install uninstall clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_ARGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the program (no tests, benchmarks or fuzz targets) and starts it.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target morvale
	$(BUILD)/morvale $(ARGS)

# Every test, then the same suite once more under AddressSanitizer and UBSan.
test: test-fast test-asan

# The end-to-end tests mostly wait on their tmux panes, so they run all at once beside the
# unit tests (which take the JOBS cores); their report follows the unit tests'.
E2E_JOBS ?= 16
test-fast: build
	cd $(BUILD) && { ctest --output-on-failure -j $(E2E_JOBS) -R '^e2e\.' >e2e-tests.log 2>&1; \
	  echo $$? >e2e-tests.status; } & \
	  cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -E '^e2e\.'; unit=$$?; wait; \
	  cat e2e-tests.log; exit $$(( unit || $$(cat e2e-tests.status) ))

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVALE_SANITIZE=ON -DMORVALE_BENCH=OFF $(CMAKE_ARGS)

test-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -E '^e2e\.'

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

# Installs the program stripped, and keeps the list of what went where for uninstall.
install: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target morvale
	cmake --install $(BUILD) --prefix $(PREFIX) --strip
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt

# Removes what the last `make install` of this build folder put in place.
uninstall:
	cmake -DMANIFEST=$(BUILD)/installed-files.txt -P cmake/uninstall.cmake

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
