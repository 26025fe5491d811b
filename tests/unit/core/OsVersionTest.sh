#!/usr/bin/env bash
# Switches a Wine prefix of this test's own between Windows 10 and Windows 7
# through its registry and checks what the probe program reports for each.
# Windows 10 is Wine's "Version" value under HKCU\Software\Wine (what
# `winecfg -v win10` writes). Windows 7 is the system's own version keys with
# that value removed: this Wine's "win7" setting reports Server 2008 R2.
# The prefix is created on the first run and kept.
# Usage: OsVersionTest.sh <wine launcher> <probe.exe> <prefix folder>
set -u
launcher=$1 probe=$2
export WINEPREFIX=$(realpath -m "$3")
trap 'wineserver -k >/dev/null 2>&1' EXIT

failures=0

expect() {  # expect <probe output> <key> <value>
    local actual
    actual=$(printf '%s\n' "$1" | sed -n "s/^$2=//p" | tr -d '\r')
    if [ "$actual" != "$3" ]; then
        echo "FAIL: $2 is \"$actual\", expected \"$3\""
        failures=$((failures + 1))
    fi
}

expect_match() {  # expect_match <probe output> <key> <extended regex>
    local actual
    actual=$(printf '%s\n' "$1" | sed -n "s/^$2=//p" | tr -d '\r')
    if ! [[ "$actual" =~ $3 ]]; then
        echo "FAIL: $2 is \"$actual\", expected to match $3"
        failures=$((failures + 1))
    fi
}

# The launcher starts the prefix's persistent server once; later calls go to
# wine directly.
"$launcher" cmd /c exit || { echo "FAIL: cannot start the prefix"; exit 1; }

import_registry() {  # import_registry <name>: REGEDIT4 text on stdin
    local file="$WINEPREFIX-$1.reg"
    cat >"$file"
    wine regedit /s "Z:${file//\//\\}" >/dev/null 2>&1
}

set_windows_10() {
    import_registry win10 <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine]
"Version"="win10"
REG
}

set_windows_7() {
    import_registry win7 <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine]
"Version"=-

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion]
"CurrentVersion"="6.1"
"CurrentBuildNumber"="7601"
"CSDVersion"="Service Pack 1"

[HKEY_LOCAL_MACHINE\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion]
"CurrentVersion"="6.1"
"CurrentBuildNumber"="7601"
"CSDVersion"="Service Pack 1"

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\ProductOptions]
"ProductType"="WinNT"
REG
}

run_as() {  # run_as 10|7
    "set_windows_$1" || { echo "FAIL: cannot set the prefix to Windows $1"; exit 1; }
    wine "$probe"
}

out=$(run_as 10)
echo "$out"
expect "$out" version "10.0"
expect "$out" name "Windows 10"
expect "$out" without-edition "Windows 10"
expect "$out" family "0x8000"
expect "$out" bits "64"
expect_match "$out" description '^Windows 10( [A-Za-z]+)+ x64$'
expect_match "$out" without-service-pack '^Windows 10( [A-Za-z]+)+ x64$'

out=$(run_as 7)
echo "$out"
expect "$out" version "6.1"
expect "$out" name "Windows 7"
expect "$out" without-edition "Windows 7 Service Pack 1"
expect "$out" family "0x1000"
expect "$out" bits "64"
expect_match "$out" description '^Windows 7( [A-Za-z]+)+ x64 Service Pack 1$'
expect_match "$out" without-service-pack '^Windows 7( [A-Za-z]+)+ x64$'

[ "$failures" -eq 0 ] && echo "OK"
exit "$failures"
