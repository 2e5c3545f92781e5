#!/usr/bin/env bash
# Builds kelvora with the address and undefined-behaviour sanitizers, in a build folder of
# its own (ORDAVIN_SANITIZE_BUILD, default build-sanitize), and runs dxf_fuzz.py over COUNT
# mutated DXF files (default 3000) with JOBS conversions at once (default 4). Any sanitizer
# report, crash, hang or output ezdxf refuses makes the exit code non-zero.
#
#   tools/dxf_fuzz/run_sanitized.sh [COUNT] [SEED] [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ORDAVIN_SANITIZE_BUILD:-$root/build-sanitize}
count=${1:-3000}
seed=${2:-1}
jobs=${3:-4}
cmake -S "$root" -B "$build" -G Ninja -DORDAVIN_SANITIZE=ON -DORDAVIN_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kelvora --parallel 4 >/dev/null
exec /usr/bin/python3 "$root/tools/dxf_fuzz/dxf_fuzz.py" "$build/app/kelvora" \
  --count "$count" --seed "$seed" --jobs "$jobs"
