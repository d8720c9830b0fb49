#!/bin/sh
# Builds SINOSTRA and every test (installing what they need) and runs them
# all: the normal build, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzzers for a bounded time, then the web
# page in headless Chromium (and a setup link in headless Firefox). The build
# is also installed with cmake --install and as a Debian package, and checked
# as installed. Last, the Windows program under Wine.
set -e
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 900
# The soak once more, ten chunks from a seed of this run's own: printed, so
# that (cd build && tests/soak 1000000 SEED) replays a failure.
seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
echo "soak: ten chunks from seed $seed"
(cd build && tests/soak 1000000 "$seed")
packaging/test_install.sh build

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSINOSTRA_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSINOSTRA_FUZZ=ON \
  -DSINOSTRA_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_script fuzz_options
if ! ctest --test-dir build-fuzz -V -j"$jobs" --timeout 300 >build-fuzz/fuzz.log 2>&1; then
  cat build-fuzz/fuzz.log
  exit 1
fi
grep -E 'executions' build-fuzz/fuzz.log
tools/web.sh test
tools/windows.sh test
