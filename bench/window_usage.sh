#!/usr/bin/env bash
# Resident memory and CPU of the game in its default window under Xvfb: starts Xvfb on a
# free display, runs the game (extra arguments are passed on, e.g. --bot to play), waits
# WARMUP seconds, then samples /proc over SECONDS seconds, and prints the frame rate the
# game reports when it closes (so no figure is won by dropping frames).
# Usage: bench/window_usage.sh [BINARY] [-- game arguments...]
#   env: SECONDS_MEASURED (default 20), WARMUP (default 5); SDL_RENDER_DRIVER=opengl (or
#   software, opengles2) measures SDL's renderers instead of the default memory surface.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/game/melonbowl}"
shift || true
[ "${1:-}" = "--" ] && shift
measured="${SECONDS_MEASURED:-20}" warmup="${WARMUP:-5}"
command -v Xvfb >/dev/null || bash "$root/scripts/install-deps.sh" xvfb
[ -x "$bin" ] || { echo "window_usage: no game at $bin" >&2; exit 1; }
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "window_usage: no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
log="$(mktemp)"
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -f "$log"
}
trap cleanup EXIT
sleep 1
DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$bin" "$@" >/dev/null 2>"$log" &
game=$!
sleep "$warmup"
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks) s0=$(date +%s.%N) max=0
for _ in $(seq "$measured"); do
  sleep 1
  rss=$(awk '/^VmRSS/{print $2}' "/proc/$game/status")
  [ "$rss" -gt "$max" ] && max=$rss
done
t1=$(ticks) s1=$(date +%s.%N)
awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$hz" -v max="$max" -v n="$measured" \
  'BEGIN { printf "window: peak resident %.1f MiB, %.2f cores busy over %d s\n", max / 1024, (t1 - t0) / hz / (s1 - s0), n }'
# SIGTERM closes the window like its close button; the game then says how it kept up.
kill "$game" 2>/dev/null && wait "$game" 2>/dev/null || true
game=""
grep -o 'Window: .*' "$log" | tail -n 1 || echo "window: the game reported no frame rate"
