#!/usr/bin/env bash
# Remakes the README's contact sheets (docs/layout/): the layout table test writes every
# screen at every size, and ImageMagick's montage puts the phone's and the monitor's
# pictures side by side. Usage: contact-sheets.sh [BUILD_DIR] (default build-test).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-test}"
command -v montage >/dev/null || "$root/scripts/install-deps.sh" imagemagick
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
MB_LAYOUT_SHOTS="$shots" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$build/tests/screens/screens_tests" --gtest_filter='*LayoutTable*' >/dev/null
screens=(title title_hard settings_title howto play play_stick pause settings_pause offer quest
  newblock trueending gameover gameover_hard)
mkdir -p "$root/docs/layout"
for size in 540x960 1920x1080; do
  if [ "$size" = 540x960 ]; then tile=216x384 cols=7; else tile=384x216 cols=4; fi
  for lang in en ja; do
    files=()
    for s in "${screens[@]}"; do files+=("$shots/${size}_${lang}_$s.png"); done
    montage "${files[@]}" -geometry "$tile+2+2" -tile "${cols}x" -background '#333333' \
      "$root/docs/layout/${size}_${lang}.png"
  done
done
