#!/usr/bin/env bash
# install_test.sh BUILD_DIR VERSION [DEB]: installs the Debian package (DEB, or one cpack makes from
# BUILD_DIR) into a scratch root and checks it there: its dependencies are declared, its files are
# where the desktop looks for them, and talmormap-tool runs from the root, tells its version and
# paints a PNG through its module of Qt commands.
set -euo pipefail
build=$1 version=$2 deb=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

if [ -z "$deb" ]; then
  cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  deb=$(ls "$work"/out/talmormap_*.deb)
fi
[ -f "$deb" ] || fail "no package '$deb'"
deb=$(realpath "$deb") # apt takes a path with a slash in front for a file, not a package name

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 zlib1g qt6-qpa-plugins; do
  grep -qE "(^|, )$needed( |,|$)" <<< "$depends" || fail "Depends lacks $needed: $depends"
done

# A root of its own: dpkg's database there is empty, so the dependencies (checked above and by
# apt below) are not looked for in it.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: > "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless --log=/dev/null \
  -i "$deb" > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
dpkg --root="$root" -s talmormap | grep -q "^Status: install ok installed" || fail "not installed"

got=$("$root/usr/bin/talmormap-tool" --version) || fail "talmormap-tool --version failed"
[ "$got" = "talmormap-tool $version" ] || fail "talmormap-tool --version said '$got'"
[ -x "$root/usr/bin/talmormap" ] || fail "talmormap is not installed"
# The commands that need Qt are a module the installed tool must find from where it lies.
"$root/usr/bin/talmormap-tool" demo "$work/demo" > /dev/null || fail "talmormap-tool demo failed"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/talmormap-tool" render --client-dir "$work/demo" --area 1000,800,64,64 \
  --map "$work/demo/talmormap.scp" --out "$work/town.png" > "$work/render.log" 2>&1 \
  || { cat "$work/render.log" >&2; fail "talmormap-tool render to PNG failed"; }
[ "$(head -c 8 "$work/town.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "the render wrote no PNG"
for size in 16 22 24 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/talmormap.png" ] || fail "no ${size}x${size} icon"
done
desktop=$root/usr/share/applications/talmormap.desktop
grep -qx "Exec=talmormap %f" "$desktop" && grep -qx "Icon=talmormap" "$desktop" || fail "desktop entry"
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$desktop"; fi
for page in talmormap talmormap-tool; do
  man=$root/usr/share/man/man1/$page.1.gz
  [ -s "$man" ] || fail "no man page $page"
  warnings=$(zcat "$man" | groff -man -Tutf8 -ww -z 2>&1) || fail "man page $page does not format"
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

# The host's packages can satisfy every dependency (what a fresh Debian 12 would be asked for).
if command -v apt-get > /dev/null; then
  apt-get install -s -q "$deb" > "$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt cannot install it"; }
fi
echo "install test: $(basename "$deb") installs and runs ($got)"
