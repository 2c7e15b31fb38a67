# Set-up and everyday commands. The Debian packages the build needs are listed here, once.
PACKAGES := cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev tmux libpng-dev libsixel-dev \
	xterm xvfb x11-apps xdotool xfonts-base kitty libgl1-mesa-dri mandoc man-db \
	nlohmann-json3-dev zlib1g-dev
BENCH_PACKAGES := libbenchmark-dev libboost-graph-dev socat
FUZZ_PACKAGES := clang
PACKAGE_PACKAGES := dpkg-dev file lintian

PREFIX ?= /usr/local
DESTDIR ?=

JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all run demo demo-reset test bench deps bench-deps install package clean fuzz fuzz-deps

all: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF
	cmake --build build -j $(JOBS)

# Installs whatever of the list this machine lacks.
define install_missing
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

bench-deps: deps
	$(call install_missing,$(BENCH_PACKAGES))

fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

# Starts Corvane on a copy of the demo universe, so the example itself is never changed. The copy
# is made once: what the player changed is there the next time. `make demo-reset` starts afresh.
DEMO_COPIES := scratch/demo.crv scratch/demo.cap

run: all $(DEMO_COPIES)
	cd scratch && ../build/corvane demo.crv

# Order-only: an existing copy is kept, however old the example is.
scratch/%: | examples/%
	@mkdir -p scratch
	cp examples/$* $@

# Puts the copies in scratch/ back as the examples are.
demo-reset:
	rm -f $(DEMO_COPIES)
	$(MAKE) --no-print-directory $(DEMO_COPIES)

# Writes the demo universe in examples/ again, after a change to the generator.
demo: all
	./build/corvane-generate --demo examples

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: bench-deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	./build-bench/corvane_bench

# The programs and the manual page under $(PREFIX), below $(DESTDIR) when it is set.
install: all
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# A Debian package of the same files, in build/, checked by lintian (an error fails the target).
package: all
	$(call install_missing,$(PACKAGE_PACKAGES))
	cd build && cpack -G DEB
	lintian --fail-on error build/corvane_*.deb

# Runs every fuzz target for SECONDS (default 60) over FUZZ_JOBS processes: make fuzz SECONDS=600.
# TARGETS picks some of them: make fuzz TARGETS="capture_import data_file".
SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)
fuzz: fuzz-deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCORVANE_TESTS=OFF -DCORVANE_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	fuzz/run.sh $(SECONDS) $(FUZZ_JOBS) $(TARGETS)

clean:
	rm -rf build build-test build-bench build-fuzz scratch
