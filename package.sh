#!/usr/bin/env bash
# Builds the Debian package of both programs (build/release/package/talmormap_VERSION_ARCH.deb) and
# checks it by installing it into a scratch root. Install it with:
#   sudo apt install ./build/release/package/talmormap_*.deb
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$TM_ROOT"
tm_ensure_packages
tm_build build/release -DCMAKE_BUILD_TYPE=Release -DTM_BENCH=ON
rm -f build/release/package/talmormap_*.deb
cpack --config build/release/CPackConfig.cmake
deb=$(ls build/release/package/talmormap_*.deb)
version=$(dpkg-deb -f "$deb" Version)
packaging/install_test.sh build/release "$version" "$deb"
echo "package: $deb"
