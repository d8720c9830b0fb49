#!/bin/sh
# Builds SINOSTRA (installing what it needs) and runs it; arguments go to the program.
set -e
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target sinostra -j"$(nproc)" >/dev/null
exec build/sinostra "$@"
