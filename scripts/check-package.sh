#!/usr/bin/env bash
# Checks a built .deb: Debian's package checker (lintian) reports no error and no warning;
# the menu entry and the AppStream metadata validate; every library the binary links is in
# the shipped notices; and the game, unpacked into a temporary folder, starts without drawing
# any art (it ships) and plays a few seconds headless. Fails when the game cannot find its
# resources: any warning or error in its log, or no state at all.
# Usage: check-package.sh PACKAGE.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deb="$1"
bash "$root/scripts/install-deps.sh" lintian desktop-file-utils appstream
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

# Errors and warnings fail; the informational tags the README names are left alone.
lintian --fail-on error,warning "$deb" || fail "lintian reported the problems above"

dpkg-deb -x "$deb" "$dir/root"
desktop-file-validate "$dir"/root/usr/share/applications/*.desktop || fail "the .desktop entry does not validate"
appstreamcli validate --no-net --pedantic "$dir"/root/usr/share/metainfo/*.metainfo.xml >&2 \
  || fail "the AppStream metadata does not validate"
game="$dir/root/usr/games/melonbowl"
exec_line="$(grep '^Exec=' "$dir"/root/usr/share/applications/*.desktop)"
[ "$exec_line" = "Exec=/usr/games/melonbowl" ] || fail "the .desktop entry starts '$exec_line', not /usr/games/melonbowl"

# Each library the binary links comes from a package whose notice is shipped; the C and C++
# runtimes are the system's own.
notices="$dir/root/usr/share/doc/melonbowl/THIRD-PARTY-NOTICES.txt"
for lib in $(objdump -p "$game" | awk '/NEEDED/ {print $2}'); do
  pkg="$(dpkg -S "*/$lib" 2>/dev/null | grep -v -e i386 -e '^diversion' | head -n 1 | cut -d: -f1)"
  case "$pkg" in libc6|libstdc++6|libgcc-s1|"") continue ;; esac
  grep -q "(Debian package $pkg," "$notices" || fail "$lib (from $pkg) is linked but not in THIRD-PARTY-NOTICES.txt (scripts/notices.sh)"
done

"$game" --version
# Nothing in the binary leads back to this checkout or its builds.
if strings "$game" | grep -F "$root" >&2; then fail "the binary names folders of the checkout (above)"; fi
# The art ships and is found: a first start with an empty cache draws none of it.
(cd "$dir" && XDG_CACHE_HOME="$dir/cache" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$game" --headless --frames 1 --screenshot "$dir/first.png" --data-dir "$dir/first-data" >/dev/null 2>"$dir/first.log") \
  || { cat "$dir/first.log" >&2; fail "the first start failed"; }
if [ -n "$(ls -A "$dir/cache/melonbowl/art" 2>/dev/null)" ]; then
  fail "the first start drew art the package should have shipped ($(ls "$dir/cache/melonbowl/art" | wc -l) entries)"
fi
# Run from elsewhere, so only the binary's own location can lead it to its resources.
out="$(cd "$dir" && printf 'seconds 1\npost Drop input true\nframes 2\npost Drop release false\nseconds 2\nstate\nlog\n' |
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" --headless --play --strict --data-dir "$dir/data")"
if ! grep -q '"frame":' <<<"$out"; then
  fail "the unpacked game printed no state"
fi
if grep -E '"level":"(warning|error|exception)"' <<<"$out" >&2; then
  fail "the unpacked game logged the problems above (resources not found?)"
fi
echo "check-package: $(basename "$deb") passes lintian and plays from $dir/root"
