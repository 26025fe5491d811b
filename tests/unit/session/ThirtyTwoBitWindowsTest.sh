#!/usr/bin/env bash
# On 32-bit Windows every program-files selector names the one folder there
# is. Runs the variables probe in a 32-bit Wine prefix of the test's own.
set -euo pipefail
launcher=$1 probe=$2 prefix=$3
export WINEPREFIX=$prefix WINEARCH=win32
out=$("$launcher" "$probe" '%ProgramsDir32%|%ProgramsDir64%|%ProgramsDir%|%CommonDir64%|%Bits%' | tr -d '\r')
expected='C:\Program Files|C:\Program Files|C:\Program Files|C:\Program Files\Common Files|32'
if [ "$out" != "$expected" ]; then
    echo "expected: $expected"
    echo "actual:   $out"
    exit 1
fi
echo "32-bit Windows: $out"
