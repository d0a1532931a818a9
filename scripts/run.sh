#!/usr/bin/env bash
# Installs what is missing, builds the program and the suite's stand-in menu
# program, creates the demo company database and starts the menu on it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD=${PAKREL_BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAKREL_TESTS=OFF -DPAKREL_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

if [ -x "$BUILD/suite/menu/velmaris-menu" ]; then
  exec "$BUILD/suite/menu/velmaris-menu" --demo "$@"
fi
exec "$BUILD/src/pakrel" "$@"
