#!/usr/bin/env bash
# Builds the game for the browser into build-web/: index.html, its script, its module and
# its data (resources, the shipped font), the art baked by the native tools packed as images,
# one set a screen density (art-750.pack, art-1500.pack, art-2000.pack), the web app
# manifest and its icons, the service worker that keeps the build for offline play (sw.js),
# and beside them the licences (LICENSE.txt, THIRD-PARTY-NOTICES.txt).
#   scripts/web.sh           build (installs what is missing; libraries are cached)
#   scripts/web.sh --serve   build if needed, then serve build-web on 127.0.0.1
#   scripts/web.sh --libraries   only install what is missing and build the libraries
# The libraries come from Debian's source packages, fetched with a private apt
# configuration (the system's sources stay as they are) and built with emcmake into
# build-web/deps; a second run skips every library already built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${MB_WEB_DIR:-$root/build-web}"
deps="$out/deps"
prefix="$deps/prefix"
serve=0
libraries_only=0
port="${MB_WEB_PORT:-8321}"
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    --libraries) libraries_only=1 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $arg (try --help)" >&2; exit 2 ;;
  esac
done

log() { echo "web.sh: $*" >&2; }
jobs_n="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# --- what the build needs on this machine -------------------------------------------------
# Debian's font tools serve the system python (the font subsetter).
bash "$root/scripts/install-deps.sh" emscripten dpkg-dev python3 ninja-build python3-fonttools libwebp-dev libpng-dev brotli
# Debian's emscripten finds its JavaScript helpers (acorn) where Debian's node keeps them;
# another node on the path looks there only when told.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# The native tools (art baking) need the desktop libraries.
bash "$root/scripts/install-deps.sh"

# --- Debian source packages, through a private apt configuration --------------------------
apt_dir="$deps/apt"
apt_opts=(-o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::Etc::SourceList=/dev/null"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
apt_ready=0
apt_setup() {
  [ "$apt_ready" -eq 1 ] && return 0
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  # The suite and the mirror the system installs from, as a source entry.
  local suite uri keyring
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  uri="$(grep -h -E '^\s*URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' \
         | grep -v security | head -n1)"
  uri="${uri:-http://deb.debian.org/debian}"
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat > "$apt_dir/sources.list.d/web-src.sources" <<EOF
Types: deb-src
URIs: $uri
Suites: $suite
Components: main
Signed-By: $keyring
EOF
  apt-get "${apt_opts[@]}" update -qq
  apt_ready=1
}

# fetch PACKAGE -> prints the unpacked source folder
fetch() {
  local pkg="$1" src="$deps/src/$1"
  if [ ! -f "$src/.unpacked" ]; then
    apt_setup
    rm -rf "$src" && mkdir -p "$src"
    (cd "$src" && apt-get "${apt_opts[@]}" source -qq "$pkg" >/dev/null 2>"$src/.apt.log") \
      || { log "apt-get source $pkg failed:"; cat "$src/.apt.log" >&2; exit 1; }
    touch "$src/.unpacked"
  fi
  find "$src" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# build NAME PACKAGE [cmake args...]: configure, build and install into the prefix once.
build_dep() {
  local name="$1" pkg="$2"; shift 2
  local stamp="$prefix/.built-$name"
  [ -f "$stamp" ] && return 0
  local src t0
  t0=$(date +%s)
  src="$(fetch "$pkg")"
  log "building $name from $(basename "$src")"
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$web_flags" -DCMAKE_CXX_FLAGS="$web_flags" "$@" >"$deps/build-$name.log" 2>&1 \
    || { log "configuring $name failed (see $deps/build-$name.log)"; tail -n 30 "$deps/build-$name.log" >&2; exit 1; }
  cmake --build "$deps/build/$name" --parallel "$jobs_n" >>"$deps/build-$name.log" 2>&1 \
    && cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1 \
    || { log "building $name failed (see $deps/build-$name.log)"; tail -n 30 "$deps/build-$name.log" >&2; exit 1; }
  touch "$stamp"
  log "$name built in $(( $(date +%s) - t0 )) s"
}

# The game makes sounds on worker threads: every library shares the threaded memory.
web_flags="-pthread"
mkdir -p "$prefix"
# The sources are fetched one at a time (one apt state); the libraries are built side by side
# where they do not need each other, since most of a library's time is its configure
# checks, run one at a time: SDL2's checks take the time of the other three builds.
for pkg in libsdl2 box2d freetype libsdl2-ttf libsdl2-mixer; do fetch "$pkg" >/dev/null; done
# together NAME... : waits for the background builds; fails if any failed.
together() {
  local failed=0 pid
  for pid in "$@"; do wait "$pid" || failed=1; done
  [ "$failed" -eq 0 ] || { log "a library failed to build"; exit 1; }
}
build_dep sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON & sdl2_pid=$!
build_dep box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF & box2d_pid=$!
build_dep freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON & freetype_pid=$!
together "$sdl2_pid" "$box2d_pid" "$freetype_pid"
build_dep sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF & ttf_pid=$!
# The game makes its sounds itself: the mixer needs no decoders but WAV.
build_dep sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON & mixer_pid=$!
together "$ttf_pid" "$mixer_pid"
# Header-only libraries: the headers of the installed Debian packages (no compiled code).
if [ ! -f "$prefix/.built-headers" ] || [ ! -d "$prefix/include/CLI" ]; then
  mkdir -p "$prefix/include"
  cp -r /usr/include/nlohmann /usr/include/fmt /usr/include/CLI "$prefix/include/"
  touch "$prefix/.built-headers"
fi
[ "$libraries_only" -eq 1 ] && { log "libraries ready in $prefix"; exit 0; }

# --- the art, baked by the native tool at the page's scales ---------------------------------
# Art is drawn for a 720x1280 screen; the canvas is 540x960 CSS pixels, as many pixels as
# the screen's density gives up to a cap: sets at 0.75 (density 1), 1.5 (2) and 2 (the cap).
# The page cannot draw SVG itself; it gets the pixels of its set as images, one pack a set
# (art-750.pack ...), decoded once at its start: the colour lossy at WebP quality
# MB_WEB_ART_QUALITY (alpha exact; "lossless" keeps the colour exact too), which looks
# like the art in under half the lossless bytes.
# MB_WEB_NATIVE names a native build tree to use instead (CI passes its test build's).
art_scales=(0.75 1.5 2)
art_quality="${MB_WEB_ART_QUALITY:-80}"
case "$art_quality" in
  lossless) art_args=() ;;
  [0-9]|[0-9][0-9]|100) art_args=(--quality "$art_quality") ;;
  *) log "MB_WEB_ART_QUALITY is 0 to 100 or lossless, not $art_quality"; exit 2 ;;
esac
native="${MB_WEB_NATIVE:-$out/native}"
t0=$(date +%s)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
[ -n "${MB_WEB_NATIVE:-}" ] && [ -f "$native/CMakeCache.txt" ] \
  || cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMB_BUILD_TESTS=OFF -DMB_BUILD_BENCH=OFF >/dev/null
cmake --build "$native" --target bake_art pack_art web_icon --parallel "$jobs_n" >/dev/null
art_packs=()
for scale in "${art_scales[@]}"; do
  milli="$(awk -v s="$scale" 'BEGIN { printf "%d", s * 1000 + 0.5 }')"
  baked="$("$native/tools/bake_art" "$out/baked-art-$milli" "$root/resources/art" "$scale")"
  case "$baked" in *" 0 entries made"*) ;; *) rm -f "$out/art-$milli.pack" ;; esac
  # Packed again when the packer or its quality changed too.
  stamp="$out/art-$milli.pack.made"
  made="$art_quality $(cksum <"$native/tools/pack_art")"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$made" ] || rm -f "$out/art-$milli.pack"
  if [ ! -f "$out/art-$milli.pack" ]; then
    "$native/tools/pack_art" "${art_args[@]}" "$out/art-$milli.pack" "$out/baked-art-$milli" >/dev/null
    echo "$made" >"$stamp"
  fi
  art_packs+=("art-$milli.pack")
done
log "art baked and packed in $(( $(date +%s) - t0 )) s"

# --- installable: the manifest and its icons, drawn from the desktop's icon -----------------
icon_svg="$root/dist/linux/io.melonbowl.MelonBowl.svg"
if [ ! -f "$out/icon-512.png" ] || [ "$icon_svg" -nt "$out/icon-512.png" ]; then
  "$native/tools/web_icon" "$icon_svg" "$out/icon" 192 512
fi
cmp -s "$root/web/manifest.webmanifest" "$out/manifest.webmanifest" || cp "$root/web/manifest.webmanifest" "$out/"

# --- the font: the one the desktop finds first, shipped at a fixed path ---------------------
mkdir -p "$out/font"
font_src="${MB_WEB_FONT_SOURCE:-/usr/share/fonts/truetype/wqy/wqy-microhei.ttc}"
[ -f "$font_src" ] || { log "no font at $font_src (install fonts-wqy-microhei or set MB_WEB_FONT_SOURCE)"; exit 1; }
# Subset to the characters the game can write: every text of the resources and of the
# game's sources, and printable ASCII (numbers, names typed by the host).
font_chars="$out/font/chars.txt"
python3 - "$root" "$font_chars.new" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
chars = {chr(c) for c in range(0x20, 0x7F)}
files = list((root / "resources").rglob("*.json")) + list((root / "resources").rglob("*.txt"))
for d in ("game", "gameplay", "screens", "input", "audio", "platform", "localization", "services", "assets"):
    files += [p for p in (root / d).rglob("*") if p.suffix in (".cpp", ".h")]
for f in files:
    chars.update(f.read_text(encoding="utf-8", errors="ignore"))
chars = sorted(c for c in chars if c.isprintable() and c != "\n")
pathlib.Path(sys.argv[2]).write_text("".join(chars), encoding="utf-8")
PY
if ! cmp -s "$font_chars.new" "$font_chars" || [ ! -f "$out/font/game.ttc" ] || [ "$font_src" -nt "$out/font/game.ttc" ]; then
  /usr/bin/python3 -m fontTools.subset "$font_src" --font-number=0 --text-file="$font_chars.new" --output-file="$out/font/game.ttc" \
    --no-hinting --layout-features='*' 2>/dev/null \
    && mv "$font_chars.new" "$font_chars" \
    || { log "cannot subset the font; shipping it whole"; cp "$font_src" "$out/font/game.ttc"; }
fi
rm -f "$font_chars.new"

# --- the game, compiled for the browser ------------------------------------------------------
t0=$(date +%s)
game_dir="$out/game"
# Built for size: the page is downloaded on every first visit.
# One unit for sixteen sources, as the native build scripts do: half the compile time.
emcmake cmake -S "$root" -B "$game_dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_UNITY_BUILD="${MB_UNITY_BUILD:-ON}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
  -DMB_WEB_DEPS="$prefix" -DMB_WEB_FONT_FILE="$out/font/game.ttc" -DMB_WEB_ART_SCALES="$(IFS=';'; echo "${art_scales[*]}")" \
  -DMB_BUILD_TESTS=OFF -DMB_BUILD_BENCH=OFF >"$out/configure.log" 2>&1 \
  || { log "configuring the page failed:"; tail -n 30 "$out/configure.log" >&2; exit 1; }
cmake --build "$game_dir" --target melonbowl_web --parallel "$jobs_n" >"$out/build.log" 2>&1 \
  || { log "building the page failed:"; grep -E -m 20 'error|Error' "$out/build.log" >&2 || tail -n 30 "$out/build.log" >&2; exit 1; }
page=(index.html index.js index.wasm index.data index.worker.js)
# Each file also brotli- and gzip-compressed (made again only when the file changed), which
# web/serve.py (or any static host) sends to browsers that accept them: what a player
# downloads. Brotli sends the module in a quarter less than gzip.
compress() {
  local f="$1"
  if [ ! "$out/$f.gz" -nt "$out/$f" ]; then
    gzip -9 -n -c "$out/$f" >"$out/$f.gz.tmp" && mv "$out/$f.gz.tmp" "$out/$f.gz"
  fi
  if [ ! "$out/$f.br" -nt "$out/$f" ]; then
    brotli -q 11 -w 24 -c "$out/$f" >"$out/$f.br.tmp" && mv "$out/$f.br.tmp" "$out/$f.br"
  fi
}
for f in "${page[@]}"; do
  [ -f "$game_dir/web/$f" ] || continue
  cmp -s "$game_dir/web/$f" "$out/$f" || cp "$game_dir/web/$f" "$out/$f"
done
# Side by side (brotli's best takes seconds on the module); a failure fails the build.
pids=()
for f in "${page[@]}"; do compress "$f" & pids+=($!); done
for p in "${pids[@]}"; do wait "$p"; done
# The licences, served beside the page for reading without the game (which shows the
# notices itself, under Licences in its settings).
cp "$root/LICENSE" "$out/LICENSE.txt"
cp "$root/resources/THIRD-PARTY-NOTICES.txt" "$out/THIRD-PARTY-NOTICES.txt"
for f in LICENSE.txt THIRD-PARTY-NOTICES.txt manifest.webmanifest; do compress "$f"; done
# Every file of the build, which its service worker keeps together (images are packed
# already); each art set once a page of its density asks for it.
build_files=("${page[@]}" manifest.webmanifest icon-192.png icon-512.png LICENSE.txt THIRD-PARTY-NOTICES.txt)
build="$(python3 "$root/web/stamp_build.py" "$out" "${build_files[@]}" --on-use "${art_packs[@]}")"
compress sw.js
size() { cat "$@" | wc -c | awk '{printf "%.2f MB", $1 / 1e6}'; }
sent() { for f in "$@"; do [ -f "$out/$f.br" ] && echo "$out/$f.br" || echo "$out/$f"; done; }
first=("${page[@]}" art-750.pack)
log "page built in $(( $(date +%s) - t0 )) s: $out/index.html, build $build; a first load: $(size "${first[@]/#/$out/}"), $(size $(sent "${first[@]}")) as sent"

if [ "$serve" -eq 1 ]; then
  log "serving; stop with Ctrl-C"
  exec python3 "$root/web/serve.py" "$out" "$port"
fi
