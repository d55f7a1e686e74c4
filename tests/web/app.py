#!/usr/bin/env python3
"""The page as an app: app.py BUILD_DIR OUT_DIR

Serves a copy of the build itself (this check stops the server and swaps the build) and,
in one browser profile:
1. installable: after a first load (whose driver stores the language and records, as in
   persist.py) the service worker keeps the build, and Page.getInstallabilityErrors
   reports no error;
2. offline: with the server stopped and the page's network set offline, a reload starts
   the game to its title, in the stored language and with the stored records;
3. update: a second build served in place of the first (its page changed): after the
   reloads a player makes, the page is the second build's, and the browser keeps that
   build's files only (one cache, every file equal to the second build's);
4. hidden: a game in play pauses (the pause screen shows, time stops) and the sound is
   suspended when the page is hidden; shown again, the sound runs and the game stays paused
   until a gamepad's Start (a standard-mapped pad as the browser reports it) resumes it;
5. a phone: in Chromium's mobile emulation (390x844 at density 3, touch) the canvas has the
   pixels of the densest art set (2 of the reference 720x1280), a tap on the start piece
   starts a game, a finger carries the held piece and a tap on the drop button drops
   it into the bowl, the art is decoded on its worker and the sky drawn blue (the art's own
   colours); OUT_DIR/mobile.png is the page as drawn;
6. art that cannot be had: a build whose art pack's images are all damaged, and one whose
   pack is missing, each still gives way to its title and says why in the console.
Exit status 0 when all of it holds.
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

from browser import Browser
from check import mean_colour
from persist import FIRST
from play import Page, in_bowl

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")


class Server:
    """web/serve.py over a folder link, so the build it serves can be swapped at once."""

    def __init__(self, link):
        self.link, self.port, self.proc = link, 0, None

    def start(self):
        self.proc = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"), self.link, str(self.port)],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("serving"):
            raise RuntimeError(f"the server did not start: {line}")
        self.port = int(line.rsplit(":", 1)[1].strip("/\n"))
        return f"http://127.0.0.1:{self.port}/"

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def files_of(build_dir, art="art-750.pack"):
    """The build's name and the digests of the files its service worker keeps for a page
    that uses the art set `art`, as the worker lists them."""
    text = open(os.path.join(build_dir, "sw.js"), encoding="utf-8").read()
    name = text.split('const BUILD = "', 1)[1].split('"', 1)[0]
    files = json.loads(text.split("const FILES = ", 1)[1].split(";\n", 1)[0])
    on_use = json.loads(text.split("const ON_USE = ", 1)[1].split(";\n", 1)[0])
    return name, {f: d for f, d in files.items() if f not in on_use or f == art}


def await_value(b, session, expression, timeout=30):
    r = b.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True, "returnByValue": True,
                                    "timeout": timeout * 1000}, session=session)
    if "exceptionDetails" in r:
        raise RuntimeError(f"{expression}: {r['exceptionDetails'].get('text')}")
    return r["result"].get("value")


CACHES = "caches.keys().then(function (k) { return k.filter(function (n) { return n.indexOf('melonbowl-') === 0; }); })"
# The cached files whose bodies differ from the given digests (or are missing).
CACHED_DIFFERENT = """(async function (name, files) {
  var cache = await caches.open(name), bad = [];
  for (var f of Object.keys(files)) {
    var hit = await cache.match(f);
    if (!hit) { bad.push(f + " missing"); continue; }
    var d = new Uint8Array(await crypto.subtle.digest("SHA-256", await hit.arrayBuffer()));
    if (Array.from(d, function (b) { return b.toString(16).padStart(2, "0"); }).join("") !== files[f]) bad.push(f);
  }
  return bad;
})(%s, %s)"""


def wait_title(page, timeout=40):
    return page.wait_state(lambda st: st.get("shown", {}).get("mainScreen") and st.get("startPiece")
                           and not st["shown"].get("loading"), timeout)


def start_game(page, by_touch):
    """Waits for the title's start piece to stand still and taps or clicks it."""
    spot = page.still_start_piece()
    (page.tap if by_touch else page.click)(spot["x"], spot["y"])
    return page.wait_state(lambda st: st.get("state") == "Playing" and st.get("grabBlock"), 15)


def check_install_offline(b, server, base, first_dir, failures):
    build = files_of(first_dir)[0]
    s = b.open_page()
    page = Page(b, s)
    b.send("Page.navigate", {"url": base + "index.html?script=" + urllib.parse.quote(FIRST)}, session=s)
    if not b.wait_for(s, "document.title == 'driver-done'", 90, 0.1):
        failures.append("the first load's driver did not end")
        return None
    first = json.loads([l for l in b.eval(s, "document.getElementById('driver-output').textContent").splitlines()
                        if l.startswith("{")][-1])
    await_value(b, s, "navigator.serviceWorker.ready.then(function () { return true; })")
    kept, different = None, None
    for _ in range(100):
        kept = await_value(b, s, CACHES)
        if kept == ["melonbowl-" + build] and b.eval(s, "!!navigator.serviceWorker.controller"):
            different = await_value(b, s, CACHED_DIFFERENT % (json.dumps(kept[0]), json.dumps(files_of(first_dir)[1])))
            if not different:
                break
        time.sleep(0.1)
    if kept != ["melonbowl-" + build] or different:
        failures.append(f"the service worker did not keep the build: caches {kept}, files not kept {different}")
    errors = b.send("Page.getInstallabilityErrors", session=s).get("installabilityErrors")
    manifest = b.send("Page.getAppManifest", session=s)
    print(f"app: installability errors {errors}, manifest errors {manifest.get('errors')}")
    if errors != [] or manifest.get("errors"):
        failures.append(f"the page is not installable: {errors}, {manifest.get('errors')}")

    server.stop()
    b.send("Network.enable", session=s)
    b.send("Network.emulateNetworkConditions", {"offline": True, "latency": 0, "downloadThroughput": -1,
                                                "uploadThroughput": -1}, session=s)
    b.send("Page.navigate", {"url": base + "index.html"}, session=s)
    title = wait_title(page)
    records = ((title or {}).get("records") or {}).get("normal", {})
    want = ((first.get("records") or {}).get("normal") or {})
    print(f"app: offline reload: title {'shown' if title else 'not shown'}, locale {(title or {}).get('locale')!r}, "
          f"normal records {records}")
    if not title or title.get("locale") != first.get("locale") or not records or records != want:
        failures.append(f"offline, the reload did not reach the title with the stored language and records "
                        f"({first.get('locale')!r}, {want}): {title}")
    b.send("Network.emulateNetworkConditions", {"offline": False, "latency": 0, "downloadThroughput": -1,
                                                "uploadThroughput": -1}, session=s)
    server.start()
    return s


def check_update(b, s, base, first_dir, link, failures):
    second_dir = first_dir + "-second"
    shutil.copytree(first_dir, second_dir)
    # The second build's worker lists the files as the first's does.
    text = open(os.path.join(first_dir, "sw.js"), encoding="utf-8").read()
    on_use = json.loads(text.split("const ON_USE = ", 1)[1].split(";\n", 1)[0])
    names = [n for n in json.loads(text.split("const FILES = ", 1)[1].split(";\n", 1)[0]) if n not in on_use]
    names += ["--on-use", *on_use]
    page_file = os.path.join(second_dir, "index.html")
    text = open(page_file, encoding="utf-8").read()
    with open(page_file, "w", encoding="utf-8") as f:
        f.write(text.replace("</body>", "<!-- the second build -->\n</body>"))
    for stale in ("index.html.gz", "index.html.br", "sw.js.gz", "sw.js.br"):
        os.remove(os.path.join(second_dir, stale))
    subprocess.run([sys.executable, os.path.join(ROOT, "web", "stamp_build.py"), second_dir, *names],
                   check=True, stdout=subprocess.DEVNULL)
    second, files = files_of(second_dir)
    temp = link + ".new"
    os.symlink(second_dir, temp)
    os.replace(temp, link)
    page = Page(b, s)
    kept, marked, different = None, False, None
    # A player's reloads: the first finds the new build, a later one starts it.
    for attempt in range(8):
        b.send("Page.navigate", {"url": base + "index.html"}, session=s)
        wait_title(page, 20)
        kept = await_value(b, s, CACHES)
        marked = b.eval(s, "document.documentElement.outerHTML.indexOf('the second build') >= 0")
        if kept == ["melonbowl-" + second] and marked:
            # The art set the page uses is kept once the page has asked for it.
            for _ in range(50):
                different = await_value(b, s, CACHED_DIFFERENT % (json.dumps(kept[0]), json.dumps(files)))
                if not different:
                    break
                time.sleep(0.1)
            break
        time.sleep(0.5)
    print(f"app: update: after {attempt + 1} loads the page is {'the second' if marked else 'the first'} build's, "
          f"caches {kept}, files unlike the second build's: {different}")
    if not marked or kept != ["melonbowl-" + second] or different:
        failures.append(f"the second build did not replace the first whole: page second {marked}, caches {kept}, "
                        f"files unlike it {different}")


VISIBILITY = """(function (state) {
  Object.defineProperty(document, "visibilityState", { configurable: true, get: function () { return state; } });
  Object.defineProperty(document, "hidden", { configurable: true, get: function () { return state === "hidden"; } });
  document.dispatchEvent(new Event("visibilitychange"));
  return true;
})(%s)"""


def check_hidden(b, s, failures):
    page = Page(b, s)
    if not wait_title(page) or not start_game(page, by_touch=False):
        failures.append(f"no game to hide: {page.state()}")
        return
    b.eval(s, VISIBILITY % json.dumps("hidden"))
    time.sleep(0.3)
    hidden, sound_hidden = page.state(), page.audio_state()
    b.eval(s, VISIBILITY % json.dumps("visible"))
    time.sleep(0.5)
    shown, sound_shown = page.state(), page.audio_state()
    print(f"app: hidden: state {hidden['state']}, pause screen {hidden['shown']['pauseCanvas']}, sound {sound_hidden}; "
          f"shown again: state {shown['state']}, pause screen {shown['shown']['pauseCanvas']}, sound {sound_shown}")
    if hidden["state"] != "Stop" or not hidden["shown"]["pauseCanvas"] or hidden["timeScale"] != 0 \
            or sound_hidden != "suspended":
        failures.append(f"hiding the page did not pause the game and its sound: {hidden['state']}, "
                        f"{hidden['shown']['pauseCanvas']}, {sound_hidden}")
    if shown["state"] != "Stop" or not shown["shown"]["pauseCanvas"] or sound_shown != "running":
        failures.append(f"shown again, the game did not stay paused with its sound on: {shown['state']}, "
                        f"{shown['shown']['pauseCanvas']}, {sound_shown}")


# A gamepad as the browser reports one with the standard mapping (SDL's gamepad support in
# the page reads navigator.getGamepads()), its buttons set from the test.
FAKE_PAD = """(function () {
  var pad = { id: "Test Pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
              timestamp: performance.now(), axes: [0, 0, 0, 0],
              buttons: Array.from({ length: 17 }, function () { return { pressed: false, touched: false, value: 0 }; }) };
  window.mbTestPad = pad;
  navigator.getGamepads = function () { return [pad]; };
  var e = new Event("gamepadconnected");
  e.gamepad = pad;
  window.dispatchEvent(e);
  return true;
})()"""
PAD_BUTTON = """(function (i, down) {
  var pad = window.mbTestPad;
  pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
  pad.timestamp = performance.now();
  return true;
})(%d, %s)"""


def check_gamepad(b, s, failures):
    """The game paused by the hidden page goes on by the gamepad's Start button."""
    page = Page(b, s)
    b.eval(s, FAKE_PAD)
    time.sleep(0.3)
    for down in ("true", "false"):
        b.eval(s, PAD_BUTTON % (9, down))  # Start
        time.sleep(0.2)
    st = page.wait_state(lambda st: st.get("state") == "Playing", 3)
    print(f"app: gamepad: Start pressed on the pause screen: state {(st or page.state())['state']}")
    if not st or st["shown"]["pauseCanvas"]:
        failures.append(f"the gamepad's Start did not resume the paused game: {page.state()['state']}")


def check_phone(b, base, out_dir, failures):
    s = b.open_page()
    page = Page(b, s)
    b.send("Emulation.setDeviceMetricsOverride", {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True},
           session=s)
    b.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5}, session=s)
    b.send("Page.navigate", {"url": base + "index.html"}, session=s)
    if not wait_title(page) or not start_game(page, by_touch=True):
        failures.append(f"on the phone, a tap on the start piece did not start a game: {page.state()}")
        return
    held = page.wait_state(lambda st: st["grabBlock"] and st["canControlGrabBlock"], 10)
    drop = next((c for c in held["controls"] if c["key"] == "Drop"), None) if held else None
    box = page.canvas_box()
    carried = page.carry_by_finger()
    if drop:
        r = drop["rect"]
        page.tap(r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)
    landed = page.wait_state(lambda st: len(in_bowl(st)) == 1, 5)
    shot = b.send("Page.captureScreenshot", {"format": "png"}, session=s)["data"]
    with open(os.path.join(out_dir, "mobile.png"), "wb") as f:
        f.write(base64.b64decode(shot))
    # The art reaches the screen in its own colours: the sky across the play field, between
    # the HUD and the bowl, is blue (clouds are white), whatever byte order the device takes.
    sky = b.send("Page.captureScreenshot", {"format": "png", "clip": {
        "x": box["x"], "y": box["y"] + box["h"] * 0.4, "width": box["w"], "height": 2, "scale": 1}}, session=s)["data"]
    r, g, bl = mean_colour(base64.b64decode(sky))
    if not bl > r + 30:
        failures.append(f"on the phone the sky is not blue: mean colour {r:.0f}, {g:.0f}, {bl:.0f}")
    # Off the page's main thread, where the browser can (Chromium can).
    decoded_on = b.eval(s, "Module.mbArtDecodedOn")
    if decoded_on != "worker":
        failures.append(f"on the phone the art was not decoded on its worker: {decoded_on}")
    art = b.eval(s, "Module.mbArtScale")
    # The lossy art's checksums were made for libwebp's pixels, which Chromium's decoder gives.
    exact = b.eval(s, "Module.mbArtDecoderExact")
    if exact is not True:
        failures.append(f"on the phone the art's checksums did not match the browser's decoding: {exact}")
    print(f"app: phone: sky ({r:.0f}, {g:.0f}, {bl:.0f}), art decoded on the {decoded_on}, art set {art}, checksums as decoded {exact}, canvas {box['cw']}x{box['ch']} pixels in {box['w']:.0f}x{box['h']:.0f} CSS "
          f"pixels, piece carried to x {(carried or {}).get('x')}, in the bowl: {len(in_bowl(landed)) if landed else 0}")
    # Density 3 is past the cap: the densest set, 2 of the reference 720x1280 screen.
    if art != 2 or (box["cw"], box["ch"]) != (1440, 2560):
        failures.append(f"on the phone the canvas is not at the densest art set's pixels: set {art}, "
                        f"{box['cw']}x{box['ch']}")
    if not carried or not carried["x"] < -1.0 or not drop or not landed:
        failures.append(f"on the phone, a finger did not carry and a tap did not drop the piece: {carried}, "
                        f"{drop}, {page.state()['pieces']}")


def damage_art(pack_file):
    """Overwrites every image of an art pack with bytes no decoder takes, sizes kept."""
    data = bytearray(open(pack_file, "rb").read())
    at = 8
    while at < len(data):
        n = int.from_bytes(data[at:at + 4], "little")
        at += 4 + n + 48
        size = int.from_bytes(data[at:at + 4], "little")
        data[at + 4:at + 4 + size] = b"\xa5" * size
        at += 4 + size
    open(pack_file, "wb").write(data)


def check_broken_art(b, work, first_dir, failures):
    """A build whose art cannot be had (every image damaged, or the pack missing) still gives
    way to its title (art drawn transparent or as placeholders) and says why in the console;
    each served apart, with a service worker of its own."""
    for case, spoil in (("cannot be decoded", damage_art), ("is missing", os.remove)):
        broken = os.path.join(work, "broken-" + case.split()[-1])
        shutil.copytree(first_dir, broken)
        spoil(os.path.join(broken, "art-750.pack"))
        server = Server(broken)
        base = server.start()
        try:
            s = b.open_page()
            page = Page(b, s)
            before = len(b.console())
            b.send("Page.navigate", {"url": base + "index.html"}, session=s)
            title = wait_title(page, 30)
            said = [line for line in b.console()[before:] if "art:" in line]
            if not title or not said:
                failures.append(f"with art that {case} the title did not show ({page.state()}) "
                                f"or the console did not say why ({len(said)} lines)")
            print(f"app: art that {case}: title shown {bool(title)}, {len(said)} console lines about it")
        finally:
            server.stop()


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    build_dir, out_dir = sys.argv[1:]
    work = tempfile.mkdtemp(prefix="mb-app-")
    first_dir = os.path.join(work, "first")
    os.mkdir(first_dir)
    for name in os.listdir(build_dir):
        if os.path.isfile(os.path.join(build_dir, name)):
            shutil.copy2(os.path.join(build_dir, name), first_dir)
    link = os.path.join(work, "served")
    os.symlink(first_dir, link)
    server = Server(link)
    base = server.start()
    failures = []
    b = Browser()
    try:
        b.deadline = time.monotonic() + 300
        s = check_install_offline(b, server, base, first_dir, failures)
        if s:
            check_update(b, s, base, first_dir, link, failures)
            check_hidden(b, s, failures)
            check_gamepad(b, s, failures)
        check_phone(b, base, out_dir, failures)
        check_broken_art(b, work, first_dir, failures)
    except (TimeoutError, RuntimeError) as e:
        failures.append(f"the page stopped answering: {e}")
    finally:
        with open(os.path.join(out_dir, "app-console.txt"), "w") as f:
            f.write("\n".join(b.console()) + "\n")
        b.close()
        if server.proc and server.proc.poll() is None:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
