#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game. The
# install and build output goes to standard error: standard output is the game's alone
# (scripts/play.sh --headless ... | jq).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" >&2
"$root/scripts/build.sh" "$root/build" -DMB_BUILD_TESTS=OFF -DMB_BUILD_BENCH=OFF >&2
exec "$root/build/game/melonbowl" "$@"
