#!/usr/bin/env bash
# Builds in Release and runs every benchmark (or those named: ./bench.sh render scroll); each ends
# with "NAME: ratio X.XX (goal <= Y)".
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$TM_ROOT"
tm_ensure_packages
tm_build build/release -DCMAKE_BUILD_TYPE=Release -DTM_BENCH=ON

tool=build/release/src/cli/talmormap-tool
export TM_DEMO_DIR=$TM_ROOT/build/demo TM_DEMO_BIG_DIR=$TM_ROOT/build/demo-big TM_TOOL=$TM_ROOT/$tool QT_QPA_PLATFORM=offscreen
[ -f "$TM_DEMO_DIR/talmormap.scp" ] || "$tool" demo "$TM_DEMO_DIR"
[ -f "$TM_DEMO_BIG_DIR/talmormap.scp" ] || "$tool" demo --big "$TM_DEMO_BIG_DIR"
names=("$@")
for bench in build/release/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  [ ${#names[@]} -eq 0 ] || [[ " ${names[*]} " == *" ${bench##*/bench_} "* ]] || continue
  echo "== ${bench##*/}"
  "$bench"
done
