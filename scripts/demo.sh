#!/usr/bin/env bash
# Builds the demo product's installer, installs it unattended under Wine in a
# prefix of its own and shows what the installation left behind.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$top/build/demo
export WINEPREFIX=$top/build/wineprefix-demo

mkdir -p "$out"
rm -rf "$WINEPREFIX"
installer=$out/palisade-demo-setup.exe

echo "== Building the installer"
"$top/build/bin/palisade-build" "$top/examples/demo/project.toml" -o "$installer" --quiet
"$top/build/bin/palisade-build" inspect "$installer" | head -n 20

echo
echo "== Installing with /a (a fresh Wine prefix: $WINEPREFIX)"
status=0
"$top/cmake/wine-run.sh" "$installer" /a || status=$?
echo "exit code $status (the engine ends every installation with 1)"

product="$WINEPREFIX/drive_c/Program Files (x86)/Palisade Demo"
echo
echo "== Installed files"
(cd "$product" && find . -type f | sort)
echo
echo "== Install.LOG"
tr -d '\r' < "$product/Uninstall/Install.LOG"
wineserver -k 2>/dev/null || true
