#!/usr/bin/env bash
# Switches a Wine prefix of this test's own between Windows 10 and Windows 7
# (the "Version" value of HKCU\Software\Wine) and checks what the probe
# program reports for each. The prefix is created on the first run and kept.
# Usage: OsVersionTest.sh <wine launcher> <probe.exe> <prefix folder>
set -u
launcher=$1 probe=$2
export WINEPREFIX=$3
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

run_as() {  # run_as <winecfg version name>
    "$launcher" reg add 'HKCU\Software\Wine' /v Version /d "$1" /f >/dev/null 2>&1 \
        || { echo "FAIL: cannot set the prefix to $1"; exit 1; }
    "$launcher" "$probe"
}

out=$(run_as win10)
echo "$out"
expect "$out" version "10.0"
expect "$out" name "Windows 10"
expect "$out" without-edition "Windows 10"
expect "$out" family "0x8000"
expect "$out" bits "64"
expect_match "$out" description '^Windows 10( [A-Za-z]+)+ x64$'
expect_match "$out" without-service-pack '^Windows 10( [A-Za-z]+)+ x64$'

out=$(run_as win7)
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
