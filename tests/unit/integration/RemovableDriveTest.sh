#!/usr/bin/env bash
# Runs the removable-media tests in a Wine prefix of their own, where drive
# R: is a folder that Wine reports as a removable drive (the drive type
# comes from HKLM\Software\Wine\Drives and is read when the server starts).
# The prefix is created on the first run and kept.
# Usage: RemovableDriveTest.sh <wine launcher> <test program> <prefix folder>
set -u
launcher=$1 program=$2
export WINEPREFIX=$(realpath -m "$3")
trap 'wineserver -k >/dev/null 2>&1' EXIT

"$launcher" cmd /c exit || { echo "FAIL: cannot start the prefix"; exit 1; }
drive="$WINEPREFIX-drive-r"
rm -rf "$drive"
mkdir -p "$drive"
ln -sfn "$drive" "$WINEPREFIX/dosdevices/r:"
wine reg add 'HKLM\Software\Wine\Drives' /v 'r:' /d floppy /f /reg:64 >/dev/null 2>&1 ||
    { echo "FAIL: cannot set the drive type"; exit 1; }
wineserver -k >/dev/null 2>&1
wineserver -w

"$launcher" "$program"
