#!/usr/bin/env bash
# The browser's benchmark: builds the page (scripts/web.sh) and the benchmark page, serves
# both on 127.0.0.1 and measures in headless Chromium:
#   - the bytes a first load downloads for each density set (the files as the server sends
#     them, brotli-compressed), those over the wire for the 0.75 set, and the time from
#     page load to the first frame drawn, median of RUNS loads with the browser's cache off,
#     past the service worker and served by it;
#   - the canvas game's frame on the main thread, drawing included, while a game is played
#     with pieces dropped as fast as they come;
#   - the game's logic per frame with 30 pieces in the bowl, and with 150 mixed pieces
#     against the same world stepped by the JavaScript engine matter-js in the same page.
# Usage: bench/web/run.sh [RUNS]     (default 5)
# MB_WEB_BENCH_REFERENCE=DIR serves another build's page folder (a build of main's tree)
# beside this one and measures only the load times, of both pages in turn, load by load.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${MB_WEB_DIR:-$root/build-web}"
runs="${1:-5}"
bash "$root/scripts/install-deps.sh" chromium
bash "$root/scripts/web.sh"
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake --build "$out/game" --target melonbowl_bench --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >"$out/bench-build.log" 2>&1 \
  || { echo "bench: building the benchmark page failed (see $out/bench-build.log)" >&2; exit 1; }
for f in bench.html bench.js bench.wasm bench.data bench.worker.js; do cp "$out/game/web/$f" "$out/$f"; done
# The peer, from the npm registry, at a fixed version.
peer="$out/bench-deps"
if [ ! -f "$peer/node_modules/matter-js/build/matter.min.js" ]; then
  mkdir -p "$peer"
  command -v npm >/dev/null || bash "$root/scripts/install-deps.sh" npm
  npm install --prefix "$peer" --no-audit --no-fund --silent matter-js@0.20.0 >/dev/null
fi
cp "$peer/node_modules/matter-js/build/matter.min.js" "$out/matter.min.js"

log="$out/bench-serve.txt"
python3 "$root/web/serve.py" "$out" 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q "^serving" "$log" 2>/dev/null && break; sleep 0.1; done
address="$(sed -n 's/^serving .* at \(http[^ ]*\)$/\1/p' "$log")"
[ -n "$address" ] || { echo "bench: the server did not start" >&2; cat "$log" >&2; exit 1; }
reference=()
if [ -n "${MB_WEB_BENCH_REFERENCE:-}" ]; then
  [ -f "$MB_WEB_BENCH_REFERENCE/index.html" ] || { echo "bench: no page in $MB_WEB_BENCH_REFERENCE" >&2; exit 1; }
  ref_log="$out/bench-serve-reference.txt"
  python3 "$root/web/serve.py" "$MB_WEB_BENCH_REFERENCE" 0 >"$ref_log" 2>&1 &
  ref_server=$!
  trap 'kill "$server" "$ref_server" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do grep -q "^serving" "$ref_log" 2>/dev/null && break; sleep 0.1; done
  reference=("$(sed -n 's/^serving .* at \(http[^ ]*\)$/\1/p' "$ref_log")")
  [ -n "${reference[0]}" ] || { echo "bench: the reference's server did not start" >&2; cat "$ref_log" >&2; exit 1; }
fi
python3 "$root/bench/web/bench.py" "$address" "$runs" "${reference[@]}"
