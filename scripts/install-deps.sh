#!/bin/sh
# Installs the Debian packages the build, the tests and the tools need,
# asking apt only for those that are missing.
# qt6-image-formats-plugins (WebP, TIFF, ...) and libqt6svg6 (its SVG image
# plugin) are the picture readers of --import and of files dropped on the
# canvas. libisofs-dev writes the CD image of --publish and "Make CD Image...";
# xorriso and isoinfo (genisoimage) read the images back in the tests. openbox: tests/ui/tst_xwindows
# looks at window frames and the window-manager hints, which exist only under
# a window manager. strace: tests/reliability/tst_leftovers sees the syncs of a save.
# lintian, help2man, appstream (appstreamcli) and dpkg-dev (dpkg-buildflags,
# dpkg-shlibdeps): the manual page made from --help, the hardening flags and
# the check of the Debian package. shared-mime-info (update-mime-database):
# the test of the menu file type.
# g++-mingw-w64-x86-64-posix cross-builds the Windows player corvplay.exe;
# wine64 runs it in the tests, xdotool drives its window there and xprop
# (x11-utils) reads its window-manager properties.
set -e
PKGS="build-essential cmake qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev libbenchmark-dev \
clang-14 libclang-rt-14-dev xvfb xauth imagemagick fonts-liberation fonts-dejavu-core libxcb1-dev openbox \
qt6-image-formats-plugins libqt6svg6 libisofs-dev pkg-config xorriso genisoimage g++-mingw-w64-x86-64-posix strace \
lintian help2man appstream dpkg-dev shared-mime-info wine64 xdotool x11-utils"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q $missing
