#!/usr/bin/env bash
# Builds the game for installing and packs it as a .deb with CPack. Prints the package's path
# on standard output; the build's own output goes to standard error.
# Usage: package.sh [BUILD_DIR [extra cmake args...]]   (default build-package)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build-package}"
shift || true
"$root/scripts/install-deps.sh" >&2
"$root/scripts/build.sh" "$dir" -DMB_PACKAGE=ON -DMB_BUILD_TESTS=OFF \
  -DMB_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr "$@" >&2
(cd "$dir" && cpack -G DEB >&2)
ls -t "$dir"/melonbowl_*.deb | head -n 1
