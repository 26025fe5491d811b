#!/usr/bin/env bash
# A locked file left for the next start of Windows is in place after a
# restart: locked_file_install registers the replacement in a Wine prefix of
# this test's own, `wineboot -r` restarts that prefix, and the file must then
# hold the new content, with the temporary file gone.
# usage: restart-replacement.sh <locked_file_install.exe> <wine-run.sh> <prefix>
set -eu
program=$1
runner=$2
export WINEPREFIX=$3
folder="$WINEPREFIX/drive_c/restart-test"

fail() { echo "restart-replacement: $*" >&2; wineserver -k 2>/dev/null || true; exit 1; }

wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
"$runner" "$program" 'C:\restart-test' || fail "the replacement was not registered"
[ "$(cat "$folder/locked.dll")" = "old content" ] || fail "the locked file changed before the restart"
[ "$(ls "$folder" | wc -l)" -eq 2 ] || fail "expected the file and one temporary file: $(ls "$folder")"

wineboot -r >/dev/null 2>&1
wineserver -w
[ "$(cat "$folder/locked.dll")" = "new content" ] || fail "the restart did not put the new content in place"
[ "$(ls "$folder")" = "locked.dll" ] || fail "left behind: $(ls "$folder")"
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
echo "restart-replacement: new content in place after the restart"
