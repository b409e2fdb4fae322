#!/bin/sh
# Checks the Debian package and its AppStream metainfo:
#   lint-package.sh BUILD_DIR [--make]
# With --make the package is made first (cpack, into BUILD_DIR/package-check).
# Fails on any lintian error or warning (informational tags are printed, and
# pass), on any problem appstreamcli finds in the metainfo (without the
# network: the screenshot's address is not fetched), and when the package
# does not say what lintian cannot know: Built-Using for the mingw-w64
# runtime in corvplay.exe and the copyright of that runtime, the sections of
# the manual page beyond --help, the desktop entry named by the AppStream id.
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

missing=""
say() { missing="$missing
  $1"; }
fields=$(dpkg-deb -f "$deb")
printf '%s\n' "$fields" | grep -q '^Built-Using: .*gcc-mingw-w64 (= [^)]*).*mingw-w64 (= [^)]*)' ||
  say "Built-Using does not name gcc-mingw-w64 and mingw-w64 with their versions"
printf '%s\n' "$fields" | grep -q '^Homepage: https://' || say "no Homepage"
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/cvmenued/copyright)
for part in libstdc++ libgcc winpthreads GCC-exception-3.1 Expat ZPL-2.1; do
  printf '%s\n' "$copyright" | grep -q -- "$part" || say "the copyright file does not name $part"
done
page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/man/man1/cvmenued.1.gz | gzip -dc)
for section in ENVIRONMENT FILES EXAMPLES '"SEE ALSO"'; do
  printf '%s\n' "$page" | grep -q "^\.SH $section" || say "the manual page has no section $section"
done
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$here/cvmenued.metainfo.xml")
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$here/cvmenued.metainfo.xml" ||
  say "the metainfo does not launch $id.desktop"
contents=$(dpkg-deb -c "$deb")
printf '%s\n' "$contents" | grep -q " \./usr/share/applications/$id\.desktop$" || say "no desktop entry $id.desktop"
printf '%s\n' "$contents" | grep -q " \./usr/share/metainfo/$id\.metainfo\.xml$" || say "no metainfo $id.metainfo.xml"
if [ -n "$missing" ]; then
  echo "package: $deb$missing" >&2
  exit 1
fi
echo "package: Built-Using, the runtime's copyright, the manual page's sections and the AppStream id are there"
