# The two commands of the README. Both install what is missing first (Debian packages).
BUILD ?= build
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: run test test-plain build deps test-deps sanitize bench clean install uninstall package package-test

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

# Only what the program needs (the executable and the modes' sounds), not the tests and
# benchmarks: a newcomer's first window comes minutes sooner.
run: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS) --target mirvane mode_sounds
	$(BUILD)/mirvane

# The tests, then the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-plain
	$(MAKE) sanitize

# The first of those passes alone: the tests of the build the program runs from.
test-plain: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

sanitize:
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DMIRVANE_SANITIZE=ON -DMIRVANE_BENCH=OFF
	cmake --build $(BUILD)-asan -j$(JOBS)
	cd $(BUILD)-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

# `make install PREFIX=...` (default /usr/local; DESTDIR is honoured). The list of what went
# where is kept for `make uninstall`, apart from the manifest a later install overwrites.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)
	cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt

uninstall:
	@[ -f $(BUILD)/installed-files.txt ] || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -fv < $(BUILD)/installed-files.txt
	@# The data folder marks a copy as installed (platform/core/Places.h): it goes with its files,
	@# and the doc folder is the package's own.
	grep -E '/(1\.wav|copyright)$$' $(BUILD)/installed-files.txt | xargs -r -d '\n' dirname | xargs -r -d '\n' rmdir -v --ignore-fail-on-non-empty
	rm -f $(BUILD)/installed-files.txt

# The Debian package: $(BUILD)/mirvane_<version>_<arch>.deb, to install with
# `sudo apt install ./$(BUILD)/mirvane_*.deb`.
package: build
	@scripts/install-deps.sh --package
	cmake --build $(BUILD) --target package

# Installs the package with apt, runs it, removes it again: changes the machine's packages,
# so it runs only when asked, never from `make test`.
package-test: package test-deps
	cmake --build $(BUILD) -j$(JOBS) --target sound_measure
	tests/install/package-roundtrip.sh $(BUILD)

bench: build
	bench/run-all.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-asan
