#!/usr/bin/env bash
# Restarts the Windows session of a Wine prefix of this test's own: the probe
# schedules a file move for the next restart and requests the installation's
# restart; the move has happened once the session has gone down and come up.
# The prefix is created on the first run and kept.
# Usage: RestartTest.sh <wine launcher> <restart_probe.exe> <prefix folder>
set -u
launcher=$1 probe=$2
export WINEPREFIX=$(realpath -m "$3")
trap 'wineserver -k >/dev/null 2>&1' EXIT

"$launcher" cmd /c exit || { echo "FAIL: cannot start the prefix"; exit 1; }

drive_c="$WINEPREFIX/drive_c"
rm -f "$drive_c/restart-old.txt" "$drive_c/restart-new.txt"
echo "scheduled content" >"$drive_c/restart-old.txt"

out=$(wine "$probe" 'C:\restart-old.txt' 'C:\restart-new.txt' | tr -d '\r')
echo "$out"
[ "$out" = "restart=1 error=0" ] || { echo "FAIL: the restart was not accepted"; exit 1; }

# The restart runs beside the probe; wait until it has done the move.
for _ in $(seq 1 60); do
    [ -e "$drive_c/restart-new.txt" ] && break
    sleep 1
done
if [ -e "$drive_c/restart-old.txt" ] || [ "$(cat "$drive_c/restart-new.txt" 2>/dev/null)" != "scheduled content" ]; then
    echo "FAIL: the move scheduled for the restart did not happen"
    exit 1
fi
rm -f "$drive_c/restart-new.txt"
echo "OK"
