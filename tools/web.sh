#!/bin/sh
# The program as a web page (WebAssembly), in build-web/www.
#   tools/web.sh build          builds the page
#   tools/web.sh serve [PORT]   builds it and serves it on http://localhost:PORT/ (8000)
#   tools/web.sh single         builds build-web/sinostra.html, the page as one file that runs from disk
#   tools/web.sh test           installs what the browser tests need, builds, runs them headless
#                               (in Chromium, and a setup link in Firefox)
#                               (and with Orca, the screen reader, its speech in build-web/speech)
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=build-web
# Debian's em++ finds its JavaScript tools (acorn) only through this.
export NODE_PATH=/usr/share/nodejs
. tools/apt.sh

# need COMMAND:PACKAGE...: installs Debian's package of each command not on PATH
# (node may come from elsewhere with its own npm).
need() {
  missing=""
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || missing="$missing ${pair#*:}"
  done
  [ -z "$missing" ] || apt_install $missing
}

size_of() {
  raw=$(wc -c <"$1")
  zipped=$(gzip -9c "$1" | wc -c)
  echo "  $(basename "$1"): $raw bytes ($zipped gzipped)"
}

build() {
  need cmake:cmake make:make em++:emscripten node:nodejs gzip:gzip terser:terser wasm-opt:binaryen
  # Configured each time, so that a tree from an older checkout knows today's targets;
  # built for size (-Oz), the page's download.
  emcmake cmake -S . -B "$OUT" -DSINOSTRA_PLATFORM=web -DSINOSTRA_TESTS=OFF -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -DNDEBUG" >/dev/null
  cmake --build "$OUT" --target sinostra web_offline -j"$(nproc)"
  echo "$OUT/www:"
  size_of "$OUT/www/sinostra.wasm"
  size_of "$OUT/www/sinostra.js"
  size_of "$OUT/www/sound.wasm"
  size_of "$OUT/www/sound_worklet.js"
}

# The page as one self-contained file, opened from disk without a server.
single() {
  build
  node platform/web/single.js "$OUT/www" "$OUT/sinostra.html"
}

case "${1:-}" in
build)
  build
  ;;
single)
  single
  ;;
serve)
  build
  exec node tests/web/server.js "$OUT/www" "${2:-8000}"
  ;;
test)
  need chromium:chromium firefox-esr:firefox-esr npm:npm
  single
  (cd tests/web && { [ -d node_modules/playwright-core ] && [ -d node_modules/puppeteer-core ] && [ node_modules/.package-lock.json -nt package-lock.json ] ||
    npm ci --no-audit --no-fund --loglevel=error; })
  node tests/web/page.test.js "$ROOT/$OUT/www" "$ROOT/$OUT/sinostra.html"
  node tests/web/a11y.test.js "$ROOT/$OUT/www" "$ROOT/$OUT/sinostra.html"
  node tests/web/links.test.js "$ROOT/$OUT/www" "$ROOT/$OUT/sinostra.html"
  node tests/web/firefox.test.js "$ROOT/$OUT/www"
  node tests/web/focus.test.js "$ROOT/$OUT/www"
  node tests/web/zoom.test.js "$ROOT/$OUT/www"
  # A real screen reader, Orca, on a display of its own: what it says of the page.
  need orca:orca dbus-launch:dbus-x11 dbus-run-session:dbus-daemon Xvfb:xvfb xdotool:xdotool
  [ -x /usr/libexec/at-spi-bus-launcher ] || need at-spi-bus-launcher:at-spi2-core
  tests/web/speech.sh "$ROOT/$OUT/www" "$ROOT/$OUT/speech"
  exec node tests/web/figures.test.js "$ROOT/$OUT/www"
  ;;
*)
  echo "usage: tools/web.sh build | serve [PORT] | single | test" >&2
  exit 2
  ;;
esac
