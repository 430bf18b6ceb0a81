#!/usr/bin/env bash
# Builds everything and runs every test; then everything again under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), a short run of each fuzz target, and the core's tests built for
# Windows under Wine. Any failure: non-zero exit.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$TM_ROOT"
tm_ensure_packages

export QT_QPA_PLATFORM=offscreen
tm_build build/release -DCMAKE_BUILD_TYPE=Release -DTM_BENCH=ON
ctest --test-dir build/release --output-on-failure -j "$TM_JOBS"

# Tests named "*Unprivileged*" check what permissions forbid, which does not stop root: as root they
# are skipped above and run here again as the unprivileged user "nobody", from a copy of each
# test program that user can reach. Not one of them may be skipped there.
run_unprivileged() {
  [ "$(id -u)" = 0 ] || return 0
  local tree=$1 bin copies status=0
  copies=$(mktemp -d)
  chmod 755 "$copies"
  for bin in "$tree"/tests/*/tm_*_tests; do
    [ -x "$bin" ] || continue
    "$bin" --gtest_list_tests --gtest_filter='*Unprivileged*' 2>/dev/null | grep -q '^  ' || continue
    cp "$bin" "$copies/"
    echo "unprivileged: ${bin##*/}"
    if ! (cd "$copies" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
          env HOME="$copies" TMPDIR=/tmp "./${bin##*/}" --gtest_filter='*Unprivileged*') \
          > "$copies/out.txt" 2>&1 || grep -q '\[  SKIPPED \]' "$copies/out.txt"; then
      cat "$copies/out.txt"
      status=1
    fi
  done
  rm -rf "$copies"
  return $status
}
run_unprivileged build/release

CC=clang CXX=clang++ tm_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
  -DTM_SANITIZE=ON -DTM_FUZZ=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/sanitize --output-on-failure -j "$TM_JOBS"
run_unprivileged build/sanitize

# Fuzz smoke run: a few seconds per target, starting from its seeds when it has some.
shopt -s nullglob
for target in build/sanitize/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  # Absolute paths: a target may work inside a folder of its own.
  work=$TM_ROOT/build/sanitize/fuzz-corpus/$name
  mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("$TM_ROOT/fuzz/corpus/$name")
  echo "fuzz $name"
  "$target" -max_total_time=4 -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    "$work" "${seeds[@]}" > "build/sanitize/fuzz-$name.log" 2>&1 \
    || { tail -n 40 "build/sanitize/fuzz-$name.log"; echo "fuzz target $name found a problem"; exit 1; }
done

# The Qt-free core built for Windows and its tests run under Wine (skipped, with a line saying so,
# where the cross compiler and Wine cannot be installed).
bash scripts/windows-tests.sh
echo "All tests, sanitizer runs and fuzz smoke runs passed."
