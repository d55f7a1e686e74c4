#!/usr/bin/env bash
# Prints what a build does for fixed seeds: the state lines of every end-to-end script and
# a long scripted game in each mode and the summary of a bot game (wall-clock figures left out). Two builds that
# print the same bytes behave the same; a refactor is checked by diffing the two outputs:
#   scripts/state-fingerprint.sh old/game/melonbowl > a; scripts/state-fingerprint.sh new/game/melonbowl > b; cmp a b
set -euo pipefail
bin="${1:?usage: state-fingerprint.sh PATH/TO/melonbowl [BOT_MINUTES]}"
minutes="${2:-3}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for script in "$root"/tests/e2e/scripts/*.txt; do
  for play in "" --play; do
    echo "== $(basename "$script") ${play}"
    rm -rf "$work/data" && mkdir "$work/data"
    "$bin" --headless --seed 7 --data-dir "$work/data" $play --script "$script" 2>&1 || echo "exit $?"
  done
done
# A long game in each mode from fixed inputs: the piece moved, turned and dropped, the bowl
# turned, a state line every two seconds.
for mode in false true; do
  echo "== long game, hard mode $mode"
  {
    echo "call GameManager ToggleHardMode $mode"
    echo "call GameManager GameSet_firstStart_ByMode"; echo "call GameManager Init"
    for i in $(seq 1 40); do
      case $((i % 4)) in
        0) move="key down Left"; up="key up Left" ;;
        1) move="key down Right"; up="key up Right" ;;
        2) move="key down Z"; up="key up Z" ;;
        *) move="key down X"; up="key up X" ;;
      esac
      echo "$move"; echo "frames $((5 + i % 7))"; echo "$up"
      echo "key down Down"; echo "frames 2"; echo "key up Down"
      echo "seconds 1.3"; [ $((i % 2)) = 0 ] && echo state
    done
  } > "$work/long.txt"
  rm -rf "$work/data" && mkdir "$work/data"
  "$bin" --headless --seed 11 --data-dir "$work/data" --script "$work/long.txt" 2>&1 || echo "exit $?"
done
echo "== bot"
rm -rf "$work/data" && mkdir "$work/data"
"$bin" --bot --headless --minutes "$minutes" --seed 3 --data-dir "$work/data" 2>&1 |
  grep -v -i 'wall\|resident\|MiB' || true
(cd "$work/data" && find . -type f ! -name '*.lock' | sort | xargs -r sha256sum)
