# Zegarnik: `make test` installs the packages, builds and runs every test;
# `make run` starts the program on the folder data/ of the checkout;
# `make demo` starts it on a fresh copy of the demo data (resources/demo), with a
# simulated recorder beside it (scripts/demo.sh).
# `make fuzz` builds the fuzz targets with clang in build-fuzz and runs each for
# FUZZ_SECONDS seconds (scripts/fuzz.sh).
# `make client-test` opens the report files in a spreadsheet and prints on a
# CUPS queue of its own (packages from scripts/install-client-test-deps.sh).
# `make system-test` boots Debian's kernel under QEMU and runs the real binaries
# in it against a recorder that the guest kernel sees as a USB device
# (tests/system/run.sh; packages from scripts/install-system-test-deps.sh).

BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps fuzz-deps system-test-deps client-test-deps configure build test client-test system-test system-bench bench run demo asan tsan fuzz clean

deps:
	sh scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest -LE client --output-on-failure -j $(JOBS)

client-test-deps:
	sh scripts/install-client-test-deps.sh

# Real programs read what the reports write: a spreadsheet, `file`, a CUPS
# queue of the test's own (packages from scripts/install-client-test-deps.sh).
client-test: build client-test-deps
	cd $(BUILD) && ctest -L client --output-on-failure

system-test-deps:
	sh scripts/install-system-test-deps.sh

system-test: build system-test-deps
	sh tests/system/run.sh $(BUILD)

# The time of one exchange with the recorder through the guest kernel's
# hidraw and uhid, against the socket simulator in the same guest.
system-bench: build system-test-deps
	sh tests/system/vm.sh $(BUILD) $(abspath $(BUILD))/system-test/results/bench tests/system/scenarios.sh exchange_times

run: build
	mkdir -p data
	cd data && $(abspath $(BUILD))/src/app/zegarnik

demo: build
	sh scripts/demo.sh $(BUILD)

bench: build
	cmake --build $(BUILD) --target run_benchmarks

asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DZEGARNIK_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug"

tsan:
	$(MAKE) test BUILD=build-tsan CMAKE_FLAGS="-DZEGARNIK_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug"

fuzz-deps: deps
	sh scripts/install-fuzz-deps.sh

fuzz: fuzz-deps
	JOBS=$(JOBS) sh scripts/fuzz.sh

clean:
	rm -rf build build-asan build-tsan build-fuzz

# Installing: `make package` builds the Debian package zegarnik_<version>_<arch>.deb
# in the build folder (install it with `apt install ./build/zegarnik_*.deb`);
# `make install` installs into PREFIX (/usr/local) without a package;
# `make screenshots` captures the program under Xvfb for the user guide
# (resources/help/images, scripts/screenshots.sh says what it needs).
PREFIX ?= /usr/local

.PHONY: package install screenshots

package: build
	cd $(BUILD) && cpack -G DEB

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

screenshots: build
	sh scripts/screenshots.sh $(BUILD)
