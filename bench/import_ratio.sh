#!/bin/bash
# `corvane import` on big generated captures, plain and coloured, beside two references over the
# same file: a memchr line loop (corvane-memchr-lines) and `wc -l`. The three run in turns, in a
# rotating order, pinned to one core where taskset exists, so that all see the same load; the
# script prints the minimum and the median of each time and of the import's ratio to each
# reference over the pairs. The import maps the regular file it reads (only its first block and
# its last bytes are read with read()), so it is spared the system's copy that the memchr loop,
# which reads 128 KiB blocks, and `wc -l` pay: the ratio includes that difference.
#
#   bench/import_ratio.sh [BUILD_DIR]     (default build-bench: `make bench` builds it)
#   SIZE_MIB=512 PAIRS=7 CORE=N           the capture size, the number of turns, the core
#   SECTORS=5000                          the game's size: 20000 for one whose CIM lines are in
#                                         the wide layout (five-column sectors)
set -eu

build=${1:-build-bench}
size_mib=${SIZE_MIB:-512}
pairs=${PAIRS:-7}
core=${CORE:-$(($(nproc) - 1))}
sectors=${SECTORS:-5000}
for tool in corvane corvane-generate corvane-memchr-lines; do
    [ -x "$build/$tool" ] || { echo "import_ratio.sh: no $build/$tool (make bench builds it)" >&2; exit 1; }
done
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$core")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fully explored game of the given size, its capture repeated up to the size.
make_capture() {  # kind file
    local one="$work/one.cap" flags=()
    [ "$1" = ansi ] && flags=(--ansi)
    "$build/corvane-generate" --sectors "$sectors" --seed 2002 --explored 100 --capture "$one" "${flags[@]}" \
        --data "$work/game.crv" >/dev/null
    local copies=$(((size_mib << 20) / $(stat -c %s "$one") + 1))
    for ((i = 0; i < copies; i++)); do cat "$one"; done >"$2"
}

# Seconds the command took, on stdout; its own output is dropped.
seconds() {
    local start=$EPOCHREALTIME
    "${pin[@]}" "$@" >/dev/null
    local end=$EPOCHREALTIME
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

min_median() {  # values... -> "min median"
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f %.3f", v[1], v[int((NR + 1) / 2)] }'
}

printf '%-6s %9s %9s | %-17s %-17s | %-17s %-17s\n' capture MiB lines "import s min/med" "memchr s min/med" \
    "import/memchr" "import/wc -l"
for kind in plain ansi; do
    capture="$work/$kind.cap"
    make_capture "$kind" "$capture"
    cat "$capture" >/dev/null   # in the page cache for every run
    imports=() memchrs=() wcs=() to_memchr=() to_wc=()
    for ((p = 0; p < pairs; p++)); do
        cp "$work/game.crv" "$work/run.crv"
        declare -A took=()
        # The order turns each pair, so no run always follows the same one.
        order=(import memchr wc)
        order=("${order[@]:p%3}" "${order[@]:0:p%3}")
        for step in "${order[@]}"; do
            case $step in
                import) took[import]=$(seconds "$build/corvane" import "$work/run.crv" "$capture") ;;
                memchr) took[memchr]=$(seconds "$build/corvane-memchr-lines" "$capture") ;;
                wc) took[wc]=$(seconds wc -l "$capture") ;;
            esac
        done
        imports+=("${took[import]}") memchrs+=("${took[memchr]}") wcs+=("${took[wc]}")
        to_memchr+=("$(awk -v a="${took[import]}" -v b="${took[memchr]}" 'BEGIN { print a / b }')")
        to_wc+=("$(awk -v a="${took[import]}" -v b="${took[wc]}" 'BEGIN { print a / b }')")
        unset took
    done
    printf '%-6s %9d %9s | %-17s %-17s | %-17s %-17s\n' "$kind" $(($(stat -c %s "$capture") >> 20)) \
        "$("$build/corvane-memchr-lines" "$capture")" "$(min_median "${imports[@]}")" "$(min_median "${memchrs[@]}")" \
        "$(min_median "${to_memchr[@]}")x" "$(min_median "${to_wc[@]}")x"
    rm -f "$capture"
done
