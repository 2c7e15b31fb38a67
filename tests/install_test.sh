#!/bin/sh
# make install's files: "cmake --install" of the build into a DESTDIR, then the installed program
# runs, its manual pages show and its documents are there.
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
man="$dest/usr/local/share/man/man1"
page="$man/corvane.1.gz"
test -f "$page" || { echo "the manual page was not installed"; exit 1; }
MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "corvane import datafile capture" || {
    echo "the manual page does not show its synopsis"; exit 1; }
for tool in corvane-generate corvane-map; do
    if [ -x "$build/$tool" ]; then
        MANWIDTH=80 man -l "$man/$tool.1.gz" 2>/dev/null | grep -q "^SYNOPSIS" || {
            echo "the manual page of $tool was not installed or does not show"; exit 1; }
        # Every option the tool's usage names is told of in its manual page.
        for option in $("$bin/$tool" --help | grep -o -- '--[a-z]*' | sort -u); do
            MANWIDTH=80 man -l "$man/$tool.1.gz" 2>/dev/null | grep -q -- "$option" || {
                echo "the manual page of $tool does not tell of $option"; exit 1; }
        done
    fi
done
completion="$dest/usr/local/share/bash-completion/completions/corvane"
test -f "$completion" || { echo "the bash completion was not installed"; exit 1; }
bash -n "$completion" || { echo "the bash completion does not parse"; exit 1; }
docs="$dest/usr/local/share/doc/corvane"
for file in copyright README.md.gz changelog.gz; do
    test -f "$docs/$file" || { echo "$file was not installed in $docs"; exit 1; }
done
rm -rf "$dest"
echo "installed and ran"
