#!/usr/bin/env bash
# Installs what is missing, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, starts a private PostgreSQL server on loopback
# for the ODBC tests, and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash scripts/install-deps.sh

BUILD=${PAKREL_TEST_BUILD:-build-test}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAKREL_SANITIZE=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The private PostgreSQL server for the tests that run on an ODBC data source.
if [ -x scripts/pg-test-server.sh ] && [ "${PAKREL_NO_PG:-}" != "1" ]; then
  # A server that does not start stops the run: the PostgreSQL cases would
  # otherwise be skipped and the run look green.
  PG_ENV=$(bash scripts/pg-test-server.sh start)
  eval "$PG_ENV"
  trap 'bash scripts/pg-test-server.sh stop >/dev/null 2>&1 || true' EXIT
fi

cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 600
