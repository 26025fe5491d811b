#!/bin/sh
# palisade-build trial on two real installers, each in a fresh Wine prefix:
#   trial-test.sh demo BUILDER ENGINE DEMO_PROJECT
#     the demo product: installed and uninstalled, nothing left (exit code 0).
#   trial-test.sh leftover BUILDER ENGINE
#     a product that keeps one file at uninstallation, signed by [build] sign
#     with a certificate made here: the signed installer inspects clean and
#     installs, and the trial ends with exit code 1 naming exactly that file.
set -u
mode=$1
builder=$2
engine=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; cat "$work/report.txt" 2>/dev/null; exit 1; }

case $mode in
demo)
    "$builder" "$4" --stub "$engine" -q -o "$work/demo-setup.exe" || fail "the demo does not build"
    "$builder" trial "$work/demo-setup.exe" --json "$work/report.json" > "$work/report.txt"
    status=$?
    [ $status -eq 0 ] || fail "trial of the demo ended with $status"
    grep -q 'Clean: the uninstallation left nothing behind.' "$work/report.txt" || fail "no clean verdict"
    grep -q 'added: C:\\Program Files (x86)\\Palisade Demo\\readme.txt' "$work/report.txt" ||
        fail "the report does not list the installed readme"
    grep -q '"leftBehind":\[\],"problems":\[\],"clean":true' "$work/report.json" || fail "the JSON report is not clean"
    ;;
leftover)
    mkdir -p "$work/product/dist"
    printf 'app\n' > "$work/product/dist/app.txt"
    printf 'kept=1\n' > "$work/product/kept-settings.ini"
    openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Palisade Trial Test" -days 2 \
        -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || fail "openssl made no certificate"
    cat > "$work/product/project.toml" <<'TOML'
[product]
name = "Acme Kept Settings"
version = "1.0"

[[files]]
source = "dist/**"

[[files]]
source = "kept-settings.ini"
keep_at_uninstall = true

[build]
sign = ["osslsigncode", "sign", "-certs", "${CERT}", "-key", "${KEY}", "-n", "Trial Test",
        "-in", "{input}", "-out", "{output}"]
TOML
    "$builder" "$work/product/project.toml" --stub "$engine" -q -o "$work/leftover-setup.exe" \
        -D "CERT=$work/cert.pem" -D "KEY=$work/key.pem" || fail "the product does not build and sign"
    osslsigncode verify -CAfile "$work/cert.pem" "$work/leftover-setup.exe" >/dev/null 2>&1 ||
        fail "the installer carries no valid signature"
    "$builder" inspect "$work/leftover-setup.exe" >/dev/null || fail "the signed installer does not inspect clean"
    "$builder" trial "$work/leftover-setup.exe" --json "$work/report.json" > "$work/report.txt"
    status=$?
    [ $status -eq 1 ] || fail "trial ended with $status, not 1"
    grep -q "added: C:\\\\Program Files (x86)\\\\Acme Kept Settings\\\\app.txt" "$work/report.txt" ||
        fail "the signed installer did not install"
    left=$(sed -n '/^Left behind/,/^$/p' "$work/report.txt" | grep -c 'added:')
    sed -n '/^Left behind/,/^$/p' "$work/report.txt" | grep -q "added: C:\\\\Program Files (x86)\\\\Acme Kept Settings\\\\kept-settings.ini" ||
        fail "the kept file is not named"
    # The file and the product folder it keeps, nothing else.
    [ "$left" -eq 2 ] || fail "$left things left behind, expected the file and its folder"
    ;;
*)
    echo "usage: trial-test.sh demo|leftover BUILDER ENGINE [PROJECT]"
    exit 2
    ;;
esac
echo "passed: trial $mode"
