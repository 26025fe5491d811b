#!/usr/bin/env python3
"""Checks that dependencies between the source folders point downwards only.

core/ and format/ use nothing of ours; session/ uses those two; the
subsystems (integration/, components/, uninstall/, ui/, crash/, net/) use
the folders below them and each other; engine/ sits on top; builder/ uses
format/ alone. Prints every include that breaks the rule and exits with 1.
"""
import pathlib
import re
import sys

SUBSYSTEMS = {"integration", "components", "uninstall", "ui", "crash", "net"}
ALLOWED = {
    "core": {"core"},
    "format": {"format"},
    "session": {"core", "format", "session"},
    "engine": {"core", "format", "session", "engine"} | SUBSYSTEMS,
    "builder": {"format", "builder"},
}
for folder in SUBSYSTEMS:
    ALLOWED[folder] = {"core", "format", "session"} | SUBSYSTEMS

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/', re.MULTILINE)


def violations(root):
    for folder, allowed in sorted(ALLOWED.items()):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".rc"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for used in INCLUDE.findall(text):
                if used in ALLOWED and used not in allowed:
                    yield f"{path.relative_to(root)}: includes {used}/, which {folder}/ may not use"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = list(violations(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
