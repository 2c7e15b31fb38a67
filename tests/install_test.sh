#!/bin/sh
# make install's files: "cmake --install" of the build into a DESTDIR, then the installed program
# runs and its manual page shows.
set -eu
build=$1
dest=$2
rm -rf "$dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr/local >/dev/null
bin="$dest/usr/local/bin"
test -x "$bin/corvane" || { echo "corvane was not installed"; exit 1; }
for tool in corvane-generate corvane-map; do
    if [ -x "$build/$tool" ] && [ ! -x "$bin/$tool" ]; then echo "$tool was not installed"; exit 1; fi
done
version=$("$bin/corvane" --version </dev/null)
case $version in "Corvane "*) ;; *) echo "unexpected version text: $version"; exit 1 ;; esac
page="$dest/usr/local/share/man/man1/corvane.1"
test -f "$page" || { echo "the manual page was not installed"; exit 1; }
MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "corvane import datafile capture" || {
    echo "the manual page does not show its synopsis"; exit 1; }
rm -rf "$dest"
echo "installed and ran"
