#!/usr/bin/env bash
# Builds the program (Release) and starts it. With no arguments it opens the demo world, written
# once under build/; otherwise the arguments go to the program, e.g. --client-dir DIR [MAPSCRIPT].
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
cd "$TM_ROOT"
tm_ensure_packages
tm_build build/release -DCMAKE_BUILD_TYPE=Release -DTM_BENCH=ON

app=build/release/src/app/talmormap
tool=build/release/src/cli/talmormap-tool
if [ ! -x "$app" ]; then
  echo "Built: $(ls build/release/src/*/*.a build/release/src/cli/talmormap-tool 2>/dev/null | tr '\n' ' ')"
  exit 0
fi
if [ $# -eq 0 ]; then
  demo=build/demo
  if [ ! -f "$demo/talmormap.scp" ]; then
    "$tool" demo "$demo"
  fi
  exec "$app" --client-dir "$demo" "$demo/talmormap.scp"
fi
exec "$app" "$@"
