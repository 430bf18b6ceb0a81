# Shared by run.sh, test.sh and bench.sh: package check and the build trees.
# Sourced, not run.

TM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TM_JOBS=$(nproc 2>/dev/null || echo 2)

TM_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev zlib1g-dev
  libbenchmark-dev qt6-base-dev qt6-base-dev-tools libgl-dev xvfb xauth
  dpkg-dev file groff-base) # the last three: the Debian package and its install test

# Installs the Debian packages that are missing (only a dpkg query when all are there).
tm_ensure_packages() {
  local missing=() pkg
  for pkg in "${TM_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# tm_build DIR [cmake options...]: configures DIR when it is new or its options changed, then
# builds it incrementally.
tm_build() {
  local dir=$1; shift
  local options="${CC:-} ${CXX:-} $*"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$dir/.tm-options" 2>/dev/null)" != "$options" ]; then
    cmake -S "$TM_ROOT" -B "$dir" -G Ninja "$@"
    printf '%s' "$options" > "$dir/.tm-options"
  fi
  cmake --build "$dir" -j "$TM_JOBS"
}
