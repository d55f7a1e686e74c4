#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
dir="${MB_TEST_BUILD_DIR:-$root/build-test}"
"$root/scripts/build.sh" "$dir" -DMB_WERROR=ON "$@"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 600
