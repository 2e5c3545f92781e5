#!/usr/bin/env bash
# Builds jww_mutate with the address and undefined-behaviour sanitizers, in a build folder
# of its own (ORDAVIN_SANITIZE_BUILD, default build-sanitize), and runs it over COUNT mutated
# JWW and JWS files (default 3000). Any sanitizer report stops the run with a non-zero exit.
#
#   tools/jww_mutate/run_sanitized.sh [COUNT] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ORDAVIN_SANITIZE_BUILD:-$root/build-sanitize}
count=${1:-3000}
seed=${2:-1}
cmake -S "$root" -B "$build" -G Ninja -DORDAVIN_SANITIZE=ON -DORDAVIN_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target jww_mutate --parallel 4 >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec env -u DISPLAY -u WAYLAND_DISPLAY "$build/tools/jww_mutate/jww_mutate" --count "$count" --seed "$seed"
