#!/usr/bin/env bash
# Writes the sample installers and runs each under Wine: the stub exits with
# 42 only if the loader accepted the image with its ".setup" section.
set -u
writer=$1 folder=$2 launcher=$3
rm -rf "$folder" && mkdir -p "$folder"
"$writer" "$folder" || exit 1
status=0
for exe in "$folder"/*.exe; do
    "$launcher" "$exe" >/dev/null 2>&1
    code=$?
    if [ "$code" -ne 42 ]; then
        echo "$(basename "$exe"): exit code $code, expected 42"
        status=1
    fi
done
exit $status
