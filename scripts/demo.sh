#!/usr/bin/env bash
# Builds the demo product's installer, installs it unattended under Wine in a
# prefix of its own and shows what the installation left behind.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$top/build/demo
export WINEPREFIX=$top/build/wineprefix-demo
# The installer and the uninstaller show their background window even in
# automatic mode, and Wine creates windows only with a display: make demo
# runs this script inside a virtual one.
export PALISADE_GUI=1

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
menu=$(find "$WINEPREFIX/drive_c/users" -type d -path '*Start Menu/Programs/Palisade Demo' | head -n 1)
echo
echo "== Start-menu folder"
if [ -n "$menu" ]; then (cd "$menu" && find . -type f | sort); else echo "none"; fi

echo
echo "== Install.LOG"
tr -d '\r' < "$product/Uninstall/Install.LOG"

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Palisade Demo'
echo
echo "== Uninstall entry"
wine reg query "$key" 2>/dev/null | tr -d '\r' | grep -E 'DisplayName|DisplayVersion|Publisher|InstallLocation|UninstallString|EstimatedSize'
wine uninstaller --list 2>/dev/null | tr -d '\r' | grep 'Palisade Demo' || true

echo
echo "== Uninstalling through QuietUninstallString"
quiet=$(wine reg query "$key" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
echo "$quiet"
# A batch file hands the command line to the uninstaller exactly as written.
printf '@%s\r\n' "$quiet" > "$out/uninstall-demo.bat"
"$top/cmake/wine-run.sh" cmd /c "$(winepath -w "$out/uninstall-demo.bat")" || true
# The uninstaller removes itself and its folders a moment after it ended.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    [ -e "$product" ] || break
    sleep 1
done

echo
echo "== Left behind"
if [ -e "$product" ]; then (cd "$product" && find . | sort); else echo "no product folder"; fi
if [ -n "$menu" ] && [ -e "$menu" ]; then echo "the Start-menu folder is still there"; else echo "no Start-menu folder"; fi
if wine reg query "$key" >/dev/null 2>&1; then echo "the Uninstall entry is still there"; else echo "no Uninstall entry"; fi
wineserver -k 2>/dev/null || true
