#!/usr/bin/env bash
# The layering check refuses a tree where a lower folder includes a higher
# one, naming the file, and accepts the same tree without that include.
set -eu
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine" "$tree/integration" "$tree/session" "$tree/core"
printf '#include "session/Variables.h"\n' > "$tree/integration/Step.cpp"
printf '#include "core/String.h"\n' > "$tree/session/Variables.h"
python3 "$check" "$tree"

for upward in 'integration/Step.cpp:engine/Startup.h' 'session/Log.cpp:ui/Page.h' 'core/Paths.cpp:session/Variables.h'; do
    file=${upward%%:*}
    printf '#include "%s"\n' "${upward#*:}" > "$tree/$file"
    if output=$(python3 "$check" "$tree"); then
        echo "accepted $file including ${upward#*:}"; exit 1
    fi
    grep -qF "$file: includes" <<<"$output" || { echo "no report for $file: $output"; exit 1; }
    rm "$tree/$file"
done
