#!/usr/bin/env bash
# The layer check finds each kind of breach in a small tree of its own, and passes a clean one.
set -uo pipefail
check="$(cd "$(dirname "$0")/.." && pwd)/.ci/check_layers"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
status=0

put() {
    mkdir -p "$(dirname "$tree/$1")"
    printf '%s\n' "${@:2}" >"$tree/$1"
}
expect() {   # expect "what" "message part" : the check fails and names the breach
    local output
    if output=$("$check" --src "$tree" 2>&1); then
        echo "FAIL: $1: the check passed"; status=1
    elif [[ "$output" != *"$2"* ]]; then
        echo "FAIL: $1: no \"$2\" in: $output"; status=1
    fi
    rm -rf "${tree:?}"/*
}

clean() {
    put core/universe.h '#include <string>' '#include "core/table.h"'
    put platform/files.h '#include "core/status.h"' '#include <unistd.h>'
    put navigation/search.cpp '#include "navigation/search.h"' '#include "platform/files.h"'
    put navigation/sector_menu.cpp '#include "ui/app.h"' '#include "navigation/search.h"'
    put ui/app.h '#include "navigation/search.h"' '#include "platform/console.h"'
    put home/main_menu.cpp '#include "navigation/sector_menu.h"'
    put terminal/terminal_console.cpp '#include <ncurses.h>' '#include "platform/console.h"'
    put main.cpp '#include "terminal/terminal_console.h"'
}

clean
if ! out=$("$check" --src "$tree" 2>&1); then echo "FAIL: a clean tree: $out"; status=1; fi
rm -rf "${tree:?}"/*

clean; put core/data_file.cpp '#include "ui/prompts.h"'
expect "core reaching up" "core/data_file.cpp includes ui/prompts.h"
clean; put core/universe.h '#include "platform/files.h"'
expect "core reaching the platform" "core/universe.h includes platform/files.h"
clean; put platform/files.h '#include "core/universe.h"'
expect "platform reaching the database" "platform/files.h includes core/universe.h"
clean; put navigation/search.cpp '#include "ui/prompts.h"'
expect "a model file with the kit" "navigation/search.cpp includes ui/prompts.h"
clean; put ports/busts.cpp '#include "platform/console.h"'
expect "a model file with the console" "ports/busts.cpp includes platform/console.h"
clean; put ports/busts.h '#include "ports/busted_port_menu.h"'
expect "a model header with a menu" "ports/busts.h includes ports/busted_port_menu.h"
clean; put ui/panels.cpp '#include "navigation/sector_menu.h"'
expect "the kit with a screen" "ui/panels.cpp includes navigation/sector_menu.h"
clean; put navigation/sector_menu.cpp '#include "terminal/terminal_console.h"'
expect "a screen with the terminal" "only main.cpp includes the terminal backend"
clean; put navigation/routes_screen.cpp '#include <ncurses.h>'
expect "ncurses outside terminal/" "includes a terminal library header"
clean; put home/startup.cpp '#include "ui/app.h"'
expect "a home file without its suffix" "every file in home/ is a screen or a menu"
clean; put cli/scripted.cpp '#include "import/import_capture_screen.h"'
expect "the command line with a screen" "cli/scripted.cpp includes import/import_capture_screen.h"
clean; put cli/scripted.cpp '#include "ui/app.h"'
expect "the command line with the kit" "the command line includes no screen, kit or console"
clean; put home/main_menu.cpp '#include "ui/app.h"' 'void F(App& app) {' '    FindBigPorts(app.u);' '}'
expect "a screen running a derived-data step" "home/main_menu.cpp:3 calls FindBigPorts"
clean; put cli/scripted.cpp '    RefreshDistances(u, tables);  // not the Workspace'
expect "the command line running a derived-data step" "only the Workspace (store/workspace.cpp) runs the derived-data steps"
clean; put store/workspace.cpp '    ClassifyPorts(u);' '    // FindBackDoors(u) is told in a comment elsewhere'
put ports/port_menu.cpp '// the Workspace runs FindBigPorts( here' 'void RecordBigPortsAgain();'
if ! out=$("$check" --src "$tree" 2>&1); then echo "FAIL: the Workspace's own calls, and names in comments: $out"; status=1; fi
rm -rf "${tree:?}"/*

exit $status
