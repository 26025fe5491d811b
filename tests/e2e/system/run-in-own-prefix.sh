#!/usr/bin/env bash
# Runs the system-state tests in a Wine prefix of their own (created on the
# first run and kept), and stops its server afterwards.
# Usage: run-in-own-prefix.sh <wine launcher> <test program> <prefix folder> [arguments...]
set -u
launcher=$1 program=$2
export WINEPREFIX=$(realpath -m "$3")
# The installers show their background window, which needs the display.
export PALISADE_GUI=1
shift 3
trap 'wineserver -k >/dev/null 2>&1' EXIT
"$launcher" "$program" "$@"
