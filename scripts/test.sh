#!/usr/bin/env bash
# Sets the machine up, builds and runs the whole test suite headless; then builds the suite a
# second time into build-asan/ with asserts on, AddressSanitizer, UndefinedBehaviorSanitizer
# and warnings as errors, and runs it there; then checks the code's format and clang-tidy's
# checks (scripts/revisar.sh). Fails at the first step that fails: any sanitizer report ends
# the test it happens in with an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DORBEL_SANITIZERS=ON -DORBEL_WERROR=ON >/dev/null
# The build itself runs the program's tools (program folder, icons, screenshots) under the
# sanitizers too.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
cmake --build build-asan --parallel "$(nproc)"
ctest --test-dir build-asan --output-on-failure --timeout 1200 -j "$(nproc)"

bash scripts/revisar.sh build
