#!/bin/sh
# make run's copy of the demo: made once, kept across runs, put back by make demo-reset. Runs the
# Makefile's copy rules in a folder of its own, without building.
set -eu
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work/examples"
cp "$source/Makefile" "$work/"
printf 'demo data' >"$work/examples/demo.crv"
printf 'demo capture' >"$work/examples/demo.cap"
cd "$work"
make -s scratch/demo.crv scratch/demo.cap >/dev/null
test "$(cat scratch/demo.crv)" = "demo data" || { echo "the first run did not copy the demo"; exit 1; }
printf 'played' >scratch/demo.crv
touch -d '2000-01-01' scratch/demo.crv   # older than the example: still kept
make -s scratch/demo.crv scratch/demo.cap >/dev/null
test "$(cat scratch/demo.crv)" = "played" || { echo "a second run replaced the player's demo"; exit 1; }
make -s demo-reset >/dev/null
test "$(cat scratch/demo.crv)" = "demo data" || { echo "make demo-reset did not start afresh"; exit 1; }
cd / && rm -rf "$work"
echo "kept, then reset"
