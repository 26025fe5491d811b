#!/usr/bin/env bash
# Builds the demo product's installer and walks through its wizard on a
# virtual display, page by page, like a user who accepts each page; prints
# every page's texts and saves a picture of each in build/demo-gui, alone
# and on the whole screen.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$top/build/demo-gui
export WINEPREFIX=$top/build/wineprefix-demo-gui
export PALISADE_GUI=1

mkdir -p "$out"
rm -rf "$WINEPREFIX" "$out"/*.png
installer=$out/palisade-demo-setup.exe

echo "== Building the installer"
"$top/build/bin/palisade-build" "$top/examples/demo/project.toml" -o "$installer" --quiet

echo
echo "== Walking through the wizard (a fresh Wine prefix: $WINEPREFIX)"
windows() { printf 'Z:%s' "$1" | tr / '\\'; }
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1" "$2" "$3" "$4"; status=$?; wineserver -k; exit $status' _ \
    "$top/cmake/wine-run.sh" "$top/build/bin/wizard-walk.exe" "$(windows "$installer")" "$(windows "$out")"

echo
echo "== Pictures of the pages"
ls "$out"/*.png
