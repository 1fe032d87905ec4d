#!/usr/bin/env bash
# Builds the benchmarks in Release in their own folder and runs them all, one after another.
# Each prints the ratio of the program's time to its yardstick's, pair by pair.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --parallel "$(nproc)"
for b in build-bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue # not the build's own folders (bench_*_autogen)
    echo "== $(basename "$b")"
    QT_QPA_PLATFORM=offscreen "$b" "$@"
done
