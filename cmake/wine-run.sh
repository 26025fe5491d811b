#!/usr/bin/env bash
# Runs one Windows program under Wine in the build tree's private prefix.
# The first call creates the prefix (no Mono/Gecko prompts); every call makes
# sure a persistent wineserver and Wine's background services are up before
# the program starts, with their output detached, so that they neither slow
# each test down nor hold CTest's output pipe open.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Programs that drive windows (PALISADE_GUI=1) get the display and a prefix
# of their own; all others run headless, where message boxes return at once.
if [ "${PALISADE_GUI:-}" = 1 ]; then
    : "${WINEPREFIX:=$(dirname "$here")/build/wineprefix-gui}"
    if [ -z "${DISPLAY:-}" ]; then
        echo "wine-run: this program needs a display (run the tests through make test)" >&2
        exit 2
    fi
else
    : "${WINEPREFIX:=$(dirname "$here")/build/wineprefix}"
    unset DISPLAY
fi
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
mkdir -p "$(dirname "$WINEPREFIX")"
# -o: the lock must not be inherited by the server, or it would be held for
# the whole persistence time.
flock -o "$WINEPREFIX.lock" -c \
    'wineserver -p60 </dev/null >/dev/null 2>&1; wine cmd /c exit </dev/null >/dev/null 2>&1'
# Xvfb runs no window manager, and Wine waits two seconds for one whenever a
# managed window (the installer's full-screen background) goes away. With
# every window unmanaged nothing waits; once per display prefix.
if [ "${PALISADE_GUI:-}" = 1 ] && [ ! -e "$WINEPREFIX/.unmanaged-windows" ]; then
    flock -o "$WINEPREFIX.lock" -c \
        'wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f </dev/null >/dev/null 2>&1 &&
         touch "$WINEPREFIX/.unmanaged-windows"'
fi
exec wine "$@"
