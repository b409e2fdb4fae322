#!/bin/sh
# Checks the Debian package and its AppStream metainfo:
#   lint-package.sh BUILD_DIR [--make]
# With --make the package is made first (cpack, into BUILD_DIR/package-check).
# Fails on any lintian error or warning (informational tags are printed, and
# pass), and on any problem appstreamcli finds in the metainfo (without the
# network: the screenshot's address is not fetched).
set -e
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out="$build"
if [ "$2" = "--make" ]; then
  out="$build/package-check"
  rm -rf "$out"
  (cd "$build" && cpack -G DEB -B "$out" >/dev/null)
fi
deb=$(ls "$out"/cvmenued_*.deb)
appstreamcli validate --no-net --pedantic "$here/cvmenued.metainfo.xml"
set +e
report=$(lintian --pedantic --display-info --fail-on error,warning "$deb" 2>&1)
rc=$?
set -e
# lintian says it runs as root; that line is not a finding.
printf '%s\n' "$report" | grep -v '^running with root privileges' || true
if [ $rc -ne 0 ]; then
  echo "lintian: errors or warnings in $deb" >&2
  exit 1
fi
echo "lintian: no error and no warning in $deb"
