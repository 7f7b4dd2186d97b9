#!/usr/bin/env bash
# Builds the Debian package build/package/mrqp_VERSION_ARCH.deb: a clean copy of the sources
# (no build folder) built by dpkg-buildpackage with debhelper (debian/), as a Release build with
# warnings as errors. Installs what the build needs with apt-get when it is missing.
# Usage: scripts/package.sh        (MRQP_JOBS=N sets the parallel jobs; default: all CPUs)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/build/package
jobs=${MRQP_JOBS:-$(nproc)}

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in debhelper dpkg-dev fakeroot cmake g++ ninja-build libncurses-dev libsqlite3-dev; do
  have_pkg "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "package.sh: cannot install ${need[*]}: not root and no sudo" >&2
      exit 1
    fi
    sudo=sudo
  fi
  echo "Installing: ${need[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi

version=$(sed -n 's/^project(mrqp VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || { echo "package.sh: no project version in CMakeLists.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb=$out/mrqp_${version}_${arch}.deb

rm -rf "$out"
src=$out/mrqp-$version
mkdir -p "$src"
tar -C "$here" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -
(cd "$src" && dpkg-buildpackage -b --no-sign -j"$jobs")
rm -rf "$src"
[ -f "$deb" ] || { echo "package.sh: $deb was not made" >&2; exit 1; }
echo "package: $deb"
