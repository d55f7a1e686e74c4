#!/usr/bin/env bash
# Writes resources/THIRD-PARTY-NOTICES.txt: every library and font the desktop game links or
# the browser page carries, each with the Debian copyright file of the package it comes from
# (the browser build compiles the same Debian sources), then the full texts of the common
# licences those files refer to, which a reader of the page has no /usr/share to look up.
# Run it again after a library is added or Debian's versions change, and commit the result;
# scripts/check-package.sh fails when the packaged game links a library missing here.
# Usage: notices.sh [OUTPUT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/resources/THIRD-PARTY-NOTICES.txt}"

# name | Debian package whose copyright file is copied | where the game uses it
components=(
  "SDL2|libsdl2-2.0-0|desktop (linked), page (built in)"
  "SDL2_ttf|libsdl2-ttf-2.0-0|desktop (linked), page (built in)"
  "SDL2_mixer|libsdl2-mixer-2.0-0|desktop (linked), page (built in)"
  "SDL2_image|libsdl2-image-2.0-0|desktop (linked)"
  "FreeType|libfreetype6|desktop (through SDL2_ttf), page (built in)"
  "Box2D|libbox2d2|desktop (linked), page (built in)"
  "librsvg|librsvg2-2|desktop (linked)"
  "cairo|libcairo2|desktop (linked)"
  "GLib and GObject|libglib2.0-0|desktop (linked)"
  "Fontconfig|libfontconfig1|desktop (linked)"
  "{fmt}|libfmt9|desktop (linked), page (built in)"
  "JSON for Modern C++|nlohmann-json3-dev|desktop and page (built in)"
  "CLI11|libcli11-dev|desktop and page (built in)"
  "WenQuanYi Micro Hei font|fonts-wqy-microhei|desktop (the installed font), page (a subset of it, shipped)"
  "Emscripten (its C and C++ libraries and JavaScript runtime)|emscripten|page (built in)"
)
packages=()
for c in "${components[@]}"; do IFS='|' read -r _ pkg _ <<<"$c"; packages+=("$pkg"); done
bash "$root/scripts/install-deps.sh" "${packages[@]}"

rule() { printf '%s\n' "=================================================="; }
{
  echo "Melon Bowl: third-party notices"
  echo
  echo "Melon Bowl's own code and resources are under the MIT licence (the file LICENSE)."
  echo "The game is built with the works below. Each one's notice is the copyright file of"
  echo "the Debian package the game is built from; the licence texts those files refer to"
  echo "follow at the end."
  echo
  for c in "${components[@]}"; do
    IFS='|' read -r name pkg use <<<"$c"
    echo "  $name: $use"
  done
  for c in "${components[@]}"; do
    IFS='|' read -r name pkg use <<<"$c"
    file="/usr/share/doc/$pkg/copyright"
    [ -f "$file" ] || { echo "notices: no $file (install $pkg)" >&2; exit 1; }
    echo; rule
    echo "$name (Debian package $pkg, $(dpkg-query -W -f='${Version}' "$pkg"))"
    echo "Used by: $use"
    rule; echo
    # The paragraphs on the Debian packaging's own files cover nothing the game ships.
    awk 'BEGIN { RS = ""; ORS = "\n\n" } !/^Files: debian\//' "$file"
  done
} >"$out.body"

# The common licences the copied files point to, each once, in the order first named.
mapfile -t refs < <(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$out.body" \
  | sed 's|.*/||' | awk '!seen[$0]++')
{
  cat "$out.body"
  for name in "${refs[@]}"; do
    [ -f "/usr/share/common-licenses/$name" ] || continue
    echo; rule
    echo "The text of /usr/share/common-licenses/$name"
    rule; echo
    cat "/usr/share/common-licenses/$name"
  done
} >"$out.tmp"
rm -f "$out.body"
mv "$out.tmp" "$out"
echo "notices: $out ($(wc -l <"$out") lines)" >&2
