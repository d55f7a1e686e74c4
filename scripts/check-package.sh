#!/usr/bin/env bash
# Unpacks a built .deb into a temporary folder and plays a few seconds of the unpacked game
# headless. Fails when the game cannot find its resources: any warning or error in its log,
# or no state at all. Usage: check-package.sh PACKAGE.deb
set -euo pipefail
deb="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
dpkg-deb -x "$deb" "$dir/root"
game="$dir/root/usr/bin/melonbowl"
"$game" --version
# Run from elsewhere, so only the binary's own location can lead it to its resources.
out="$(cd "$dir" && printf 'seconds 1\npost Drop input true\nframes 2\npost Drop release false\nseconds 2\nstate\nlog\n' |
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --play --strict --data-dir "$dir/data")"
if ! grep -q '"frame":' <<<"$out"; then
  echo "check-package: the unpacked game printed no state" >&2; exit 1
fi
if grep -E '"level":"(warning|error|exception)"' <<<"$out" >&2; then
  echo "check-package: the unpacked game logged the problems above (resources not found?)" >&2; exit 1
fi
echo "check-package: $(basename "$deb") plays from $dir/root"
