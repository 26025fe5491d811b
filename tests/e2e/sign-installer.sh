#!/bin/sh
# Signs an installer with a throw-away self-signed certificate, as a
# publisher's signing step after the build would:
#   sign-installer.sh <installer> <signed installer>
# The result appears at once and complete (renamed into place at the end).
set -eu
in=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Palisade Test Signing" -days 2 \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n "Sample" \
    -in "$in" -out "$work/signed.exe" >/dev/null
cp "$work/signed.exe" "$out.part"
mv "$out.part" "$out"
