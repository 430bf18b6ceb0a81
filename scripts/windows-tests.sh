#!/usr/bin/env bash
# Cross-compiles the Qt-free libraries and their tests for 64-bit Windows (build/windows) and runs
# the tests under Wine in a prefix of their own, with the client's registry values written first.
# Sourced by test.sh after the Linux runs; usable alone: bash scripts/windows-tests.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$TM_ROOT"

TM_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64)

# Installs the cross compiler and Wine when they are missing; answers false when they cannot be.
tm_windows_packages() {
  local missing=() pkg
  for pkg in "${TM_WINDOWS_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo -n)
  "${sudo[@]}" apt-get update -qq >/dev/null 2>&1 || return 1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null 2>&1
}

if ! tm_windows_packages; then
  echo "Windows tests skipped: the packages ${TM_WINDOWS_PACKAGES[*]} cannot be installed here."
  exit 0
fi

tm_build build/windows -DCMAKE_TOOLCHAIN_FILE="$TM_ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTM_QT=OFF

# A prefix of our own, made afresh each run, so no user's Wine settings or registry leak in.
prefix=$(mktemp -d "${TMPDIR:-/tmp}/talmormap-wine.XXXXXX")
cleanup() {
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1

# The client's install values, in both registry views with different folders, so a test can tell
# which view was read.
key='HKLM\Software\Origin Worlds Online\Ultima Online\1.0'
wine reg add "$key" /v ExePath /t REG_SZ /d 'C:\UO64\client.exe' /f /reg:64 >/dev/null 2>&1
wine reg add "$key" /v InstCDPath /t REG_SZ /d 'D:\UO64CD' /f /reg:64 >/dev/null 2>&1
wine reg add "$key" /v ExePath /t REG_SZ /d 'C:\UO32\client.exe' /f /reg:32 >/dev/null 2>&1
wine reg add "$key" /v InstCDPath /t REG_SZ /d 'D:\UO32CD' /f /reg:32 >/dev/null 2>&1
wineserver -w

ctest --test-dir build/windows --output-on-failure -j "$TM_JOBS"

# The Windows-only pieces of the Qt program (the client link's window-message transport) cannot be
# linked here, as there is no Qt built for Windows; they are compiled for syntax against the host's
# Qt headers with the cross compiler instead, so they are checked on every run.
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS)
for source in $(grep -l '_WIN32' src/app/*.cpp src/cli/*.cpp); do
  x86_64-w64-mingw32-g++-posix -std=c++20 -fsyntax-only -Wall -Wextra -Isrc \
    -I"$qt_headers" -I"$qt_headers/QtCore" -I"$qt_headers/QtNetwork" "$source" 2>"build/windows/syntax.log" \
    || { grep -v "/qt6/" "build/windows/syntax.log" | head -n 40; echo "$source does not compile for Windows"; exit 1; }
  ! grep -q "^src/.*warning" "build/windows/syntax.log" \
    || { cat "build/windows/syntax.log"; echo "$source has warnings when compiled for Windows"; exit 1; }
done
echo "Windows tests under Wine passed."
