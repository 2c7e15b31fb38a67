# Set-up and everyday commands. The Debian packages the build needs are listed here, once.
PACKAGES := cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev tmux libsixel-dev \
	xterm xvfb x11-apps
BENCH_PACKAGES := libbenchmark-dev libboost-graph-dev

JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all run demo test bench deps bench-deps clean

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

# Starts Corvane on a copy of the demo universe, so the example itself is never changed.
run: all
	@mkdir -p scratch
	@if [ -f examples/demo.crv ]; then cp examples/demo.crv scratch/demo.crv; fi
	@if [ -f examples/demo.cap ]; then cp examples/demo.cap scratch/demo.cap; fi
	cd scratch && ../build/corvane $$( [ -f demo.crv ] && echo demo.crv )

# Writes the demo universe in examples/ again, after a change to the generator.
demo: all
	./build/corvane-generate --demo examples

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench: bench-deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF -DCORVANE_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	./build-bench/corvane_bench

clean:
	rm -rf build build-test build-bench scratch
