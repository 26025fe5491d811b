# The two commands of the project: `make demo` and `make test`.
# Two CMake configures share the source tree: build/win (the engine and the
# Windows test programs, cross-compiled and run under Wine) and build/native
# (the archive builder and the portable format library's tests).

JOBS   ?= $(shell nproc)
WIN    := build/win
NATIVE := build/native

.PHONY: all deps configure build test test-large demo demo-gui bench format clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(WIN) -j $(JOBS)
	@cmake --build $(NATIVE) -j $(JOBS)

# One CTest run over both configures, so that the output ends with a single
# summary line. It runs inside a virtual display for the programs that drive
# windows (with room for the many Wine programs that connect to it at once);
# the persistent wineservers are stopped afterwards either way. A test that
# fails is run once more before it counts as failed: under a loaded machine
# Wine now and then crashes a test program on its way out after every check
# has passed; a real fault fails both runs.
test: build
	@printf 'subdirs("win" "native")\n' > build/CTestTestfile.cmake
	@status=0; xvfb-run -a -s "-screen 0 1280x1024x24 -maxclients 1024" \
	  ctest --test-dir build -j $(JOBS) --output-on-failure --repeat until-pass:2 || status=$$?; \
	  for prefix in build/wineprefix build/wineprefix-gui; do \
	    [ -d $$prefix ] && WINEPREFIX=$(CURDIR)/$$prefix wineserver -k 2>/dev/null; \
	  done; exit $$status

# Large products under Wine (a 1 GiB file, about 2 GB of files): kept out of
# make test for the disk space and time they take.
test-large: build
	@tests/large/run.py

# Builds the demo product's installer and installs it under Wine, inside a
# virtual display (the installer's background window needs one).
demo: build
	@xvfb-run -a -s "-screen 0 1280x1024x24" scripts/demo.sh

# Walks through the demo installer's wizard on a virtual display and saves a
# picture of every page in build/demo-gui.
demo-gui: build
	@scripts/demo-gui.sh

# Our installer against the NSIS peer and the limit, under Wine (not part of
# make test). QUICK=1 runs a short series.
bench: build
	@scripts/install-deps.sh nsis
	@cmake --build $(WIN) --target bench-limit bench-desktop -j $(JOBS)
	@cmake --build $(NATIVE) --target bench-payload -j $(JOBS)
	@bench/run.py $(if $(QUICK),--quick)

# Applies the project's code style (.clang-format) to every C++ source.
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
