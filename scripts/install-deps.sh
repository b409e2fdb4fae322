#!/bin/sh
# Installs the Debian packages that are missing, asking apt only for those.
#
#   sh scripts/install-deps.sh run   what building and running the editor, the
#                                    player and the demo need (`make run`)
#   sh scripts/install-deps.sh       that and what the tests, benchmarks, fuzzing
#                                    and the package check need (`make test`)
#
# To build and run:
# build-essential, cmake, qt6-base-dev, qt6-base-dev-tools and libgl1-mesa-dev
# (Qt's GUI module asks for the GL headers) build the editor; dpkg-dev
# (dpkg-buildflags) gives the hardening flags. libxcb1-dev: an empty canvas
# title is written as it is. pkg-config and libisofs-dev: the CD image of
# --publish and "Make CD Image...". qt6-image-formats-plugins (WebP, TIFF, ...)
# and libqt6svg6 (its SVG image plugin) are the picture readers of --import
# and of files dropped on the canvas. fonts-liberation (Arial's metrics, so the
# text area wraps as on the disc) and fonts-dejavu-core (the windows' font).
# g++-mingw-w64-x86-64-posix cross-builds the Windows player corvplay.exe.
# qt6-l10n-tools (lupdate, lrelease) makes the editor's translations and
# qt6-translations-l10n holds Qt's own (the standard buttons' texts).
# osslsigncode signs the player of --publish --sign, openssl reads the
# certificate's dates (the tests make their own certificate authority with it).
#
# To test, benchmark, fuzz and package as well:
# xvfb and xauth give the tests their own X servers, imagemagick looks at
# them. openbox: tests/ui/tst_xwindows looks at window frames and the
# window-manager hints, which exist only under a window manager. xorriso and
# isoinfo (genisoimage) read the CD images back. strace: tests/reliability/
# tst_leftovers sees the syncs of a save. wine64 runs the player in the tests,
# xdotool drives its window there and xprop (x11-utils) reads its
# window-manager properties. lintian, help2man and appstream (appstreamcli):
# the manual page made from --help and the check of the Debian package.
# shared-mime-info (update-mime-database): the test of the menu file type.
# chromium: the tests open the menus' web pages in a real browser, headless.
# libbenchmark-dev: `make bench`. clang-14 and libclang-rt-14-dev: `make fuzz`.
# at-spi2-core (the accessibility bus), dbus-daemon (a session bus of the test's
# own) and python3-pyatspi: tests/ui/tst_atspi reads the windows' accessible
# tree over AT-SPI as a screen reader does.
# locales: the Russian and Japanese locales (generated below) under which the
# player runs in Wine with the ANSI code pages 1251 and 932.
set -e
RUN_PKGS="build-essential cmake qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev dpkg-dev libxcb1-dev \
pkg-config libisofs-dev qt6-image-formats-plugins libqt6svg6 fonts-liberation fonts-dejavu-core \
g++-mingw-w64-x86-64-posix osslsigncode openssl qt6-l10n-tools qt6-translations-l10n"
TEST_PKGS="xvfb xauth imagemagick openbox xorriso genisoimage strace wine64 xdotool x11-utils \
lintian help2man appstream shared-mime-info chromium libbenchmark-dev clang-14 libclang-rt-14-dev locales \
at-spi2-core dbus-daemon python3-pyatspi"
TEST_LOCALES="ru_RU.UTF-8 ja_JP.UTF-8"
case "${1:-all}" in
  run) PKGS="$RUN_PKGS" ;;
  all) PKGS="$RUN_PKGS $TEST_PKGS" ;;
  *) echo "usage: install-deps.sh [run|all]" >&2; exit 2 ;;
esac
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q $missing
fi
[ "${1:-all}" = run ] && exit 0
# The test locales, generated once.
gen=""
for l in $TEST_LOCALES; do
  short=$(echo "$l" | sed 's/UTF-8$/utf8/')
  locale -a 2>/dev/null | grep -qx "$short" || gen="$gen $l"
done
[ -z "$gen" ] && exit 0
echo "Generating locales:$gen"
for l in $gen; do
  grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
done
$SUDO locale-gen
