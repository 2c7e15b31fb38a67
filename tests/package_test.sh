#!/bin/sh
# make package's .deb, made from the build's own package settings into a scratch folder: it holds
# the programs, their compressed manual pages and the documents, and lintian finds no error in it.
# Without lintian or dpkg's tools the test is skipped (exit 77).
set -eu
build=$1
out=$2
for tool in cpack dpkg-deb dpkg-shlibdeps lintian gzip; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
rm -rf "$out"
mkdir -p "$out"
cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/corvane_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$out/contents"
for file in usr/bin/corvane usr/share/doc/corvane/copyright usr/share/doc/corvane/README.md.gz \
            usr/share/doc/corvane/changelog.gz usr/share/man/man1/corvane.1.gz \
            usr/share/bash-completion/completions/corvane; do
    grep -qx "$file" "$out/contents" || { echo "$file is not in the package"; cat "$out/contents"; exit 1; }
done
for tool in corvane-generate corvane-map; do
    if [ -x "$build/$tool" ]; then
        for file in "usr/bin/$tool" "usr/share/man/man1/$tool.1.gz"; do
            grep -qx "$file" "$out/contents" || { echo "$file is not in the package"; exit 1; }
        done
    fi
done
# lintian says "E:" for an error; its exit status says whether one was found.
if ! lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1; then
    cat "$out/lintian.log"; exit 1
fi
rm -rf "$out"
echo "packaged; lintian finds no error"
