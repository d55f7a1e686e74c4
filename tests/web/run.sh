#!/usr/bin/env bash
# The browser test: builds the page if needed (scripts/web.sh), serves it on 127.0.0.1,
# and in headless Chromium checks
#  - index.html?play=1&script=<drop.txt>: the first game started, the dropped piece landed
#    in the bowl, `state` equals the native driver's (both in English: the browser prefers
#    it, the native run is given LANGUAGE=en), the screenshot is a drawn frame;
#  - play.py: the walk through every screen, mode and language (walk.txt) prints the
#    native states and errors, the canvas is 9:16 with bars, and the canvas game answers
#    the browser's own mouse, keys and touch and starts its sound on the first click;
#  - persist.py: what the game stores reaches the browser's storage when written;
#  - app.py: the page as an app: installable, offline to the title with the stored records,
#    a second build replacing the first whole, paused and silent when hidden, played in
#    the mobile emulation by taps and a drag (test/mobile.png) in the art's own colours, and
#    a build whose art cannot be decoded, or is missing, still reaching its title;
#  - the licences (LICENSE.txt, THIRD-PARTY-NOTICES.txt) are served beside the page;
#  - the page's files are sent brotli-compressed where the browser accepts it, else gzip.
# Exit status 0 on success.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${MB_WEB_DIR:-$root/build-web}"
here="$root/tests/web"
results="$out/test"
rm -rf "$results" && mkdir -p "$results"

bash "$root/scripts/install-deps.sh" chromium
t0=$(date +%s)
bash "$root/scripts/web.sh"
echo "web test: build took $(( $(date +%s) - t0 )) s" >&2

# The same script natively, for the `state` the page must print (the native tools' tree of
# web.sh), in the language the page's browser prefers.
native="${MB_WEB_NATIVE:-$out/native}"
cmake --build "$native" --target melonbowl >/dev/null
LANGUAGE=en "$native/game/melonbowl" --headless --play --data-dir "$results/native-data" --script "$here/drop.txt" \
  >"$results/native.txt"
# The walk starts with nothing stored, in the system's language: Korean here, as the
# browser of play.py prefers.
LANGUAGE=ko "$native/game/melonbowl" --headless --data-dir "$results/native-walk-data" --script "$here/walk.txt" \
  >"$results/native-walk.txt" 2>"$results/native-walk.err"

python3 "$root/web/serve.py" "$out" 0 >"$results/serve.txt" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q "^serving" "$results/serve.txt" 2>/dev/null && break; sleep 0.1; done
address="$(sed -n 's/^serving .* at \(http[^ ]*\)$/\1/p' "$results/serve.txt")"
[ -n "$address" ] || { echo "web test: the server did not start" >&2; cat "$results/serve.txt" >&2; exit 1; }
script="$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(open(sys.argv[1]).read()))' "$here/drop.txt")"
status=0
python3 "$here/browser.py" "${address}index.html?play=1&script=$script" "$results" 90 "en-US,en" || status=1
python3 "$here/check.py" "$results" "$results/native.txt" || status=1
python3 "$here/play.py" "$address" "$here/walk.txt" "$results/native-walk.txt" "$results/native-walk.err" "$results" \
  || status=1
python3 "$here/persist.py" "$address" || status=1
python3 "$here/app.py" "$out" "$results" || status=1
# The licences are served beside the page, as UTF-8 text.
python3 - "$address" "$root" <<'PY' || status=1
import sys, urllib.request
base, root = sys.argv[1], sys.argv[2]
for name, source in (("LICENSE.txt", "LICENSE"), ("THIRD-PARTY-NOTICES.txt", "resources/THIRD-PARTY-NOTICES.txt")):
    with urllib.request.urlopen(base + name) as r:
        served, kind = r.read(), r.headers.get("Content-Type", "")
    if served != open(f"{root}/{source}", "rb").read() or "charset=utf-8" not in kind:
        sys.exit(f"web test: {name} is not served as the checkout's {source} in UTF-8 ({kind})")
PY
# What a player downloads: brotli to a browser that accepts it, else gzip, else the file.
python3 - "$address" "$out" <<'PY' || status=1
import sys, urllib.request
base, out = sys.argv[1], sys.argv[2]
for accept, coding, suffix in (("gzip, deflate, br, zstd", "br", ".br"), ("gzip, deflate", "gzip", ".gz"), ("", None, "")):
    request = urllib.request.Request(base + "index.wasm", headers={"Accept-Encoding": accept} if accept else {})
    with urllib.request.urlopen(request) as r:
        served, got = r.read(), r.headers.get("Content-Encoding")
    if got != coding or served != open(f"{out}/index.wasm{suffix}", "rb").read():
        sys.exit(f"web test: index.wasm for Accept-Encoding '{accept}' is sent as {got}, not as index.wasm{suffix}")
PY
[ "$status" -eq 0 ] && echo "web test: passed" || { echo "web test: FAILED (see $results)"; sed -n '1,20p' "$results/console.txt"; }
exit "$status"
