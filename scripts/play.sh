#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DMB_BUILD_TESTS=OFF -DMB_BUILD_BENCH=OFF
exec "$root/build/game/melonbowl" "$@"
