#!/usr/bin/env python3
"""The page played as a player plays it: play.py BASE_URL WALK_SCRIPT NATIVE_OUT NATIVE_ERR OUT_DIR

One fresh browser profile (sound held back until an input, as browsers do) and one page:
1. index.html?script=<WALK_SCRIPT> runs the walk through every screen, both modes and every
   language; each `state` line of the page must equal the native one (NATIVE_OUT, the same
   script run natively), and the bad commands at its end must be reported in
   #driver-errors as natively (NATIVE_ERR) while the run goes on.
2. The canvas must be 9:16 and centred with bars in a tall and in a wide window.
   The browser prefers Korean (LANGUAGES), the native run is given LANGUAGE=ko.
3. The canvas game after the script, through the browser's own events only: a mouse click
   on the title's start piece starts the game (and the sound: the audio context runs
   after it), arrow keys move the held piece, Space drops it, a tap on the on-screen drop
   button drops the next one (after a finger on the play field carried it), and both land
   in the bowl. Module.mbState() reads the game.
Exit status 0 when all of it holds; the differences are printed.
"""
import json
import os
import sys
import time
import urllib.parse

from browser import Browser
from compare import differences, states

# The browser's preferred languages: with nothing stored the page starts in the first one
# the game has, as the native build does with the system's (run.sh gives it LANGUAGE=ko).
LANGUAGES = "ko-KR,ko"


def error_lines(text):
    return [line for line in text.splitlines() if line.startswith("line ")]


class Page:
    def __init__(self, browser, session):
        self.b, self.s = browser, session

    def state(self):
        line = self.b.eval(self.s, "window.Module && Module.mbState ? Module.mbState() : 'null'")
        return json.loads(line) if line else None

    def wait_state(self, test, timeout):
        end = time.monotonic() + timeout
        while True:
            st = self.state()
            if st and test(st):
                return st
            if time.monotonic() >= end:
                return None
            time.sleep(0.05)

    def resize(self, width, height):
        self.b.send("Emulation.setDeviceMetricsOverride",
                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False}, session=self.s)
        time.sleep(0.3)

    def canvas_box(self):
        return self.b.eval(self.s, "(function(){var c=document.getElementById('canvas'), r=c.getBoundingClientRect();"
                                   "return {x:r.left, y:r.top, w:r.width, h:r.height, cw:c.width, ch:c.height,"
                                   "vw:window.innerWidth, vh:window.innerHeight};})()")

    def client_point(self, x, y):
        """A game screen point (origin bottom-left, y up, canvas pixels) in the page's CSS pixels."""
        box = self.canvas_box()
        return box["x"] + x / box["cw"] * box["w"], box["y"] + (1 - y / box["ch"]) * box["h"]

    def click(self, x, y):
        cx, cy = self.client_point(x, y)
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.b.send("Input.dispatchMouseEvent", {"type": kind, "x": cx, "y": cy, "button": "left",
                                                     "buttons": 1 if kind == "mousePressed" else 0,
                                                     "clickCount": 1}, session=self.s)
            time.sleep(0.05)

    def tap(self, x, y):
        cx, cy = self.client_point(x, y)
        self.b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": cx, "y": cy, "id": 1}]},
                    session=self.s)
        time.sleep(0.1)
        self.b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []}, session=self.s)

    def touch(self, kind, x, y):
        """touchStart or touchMove of one finger at a game screen point; touchEnd lifts it."""
        cx, cy = self.client_point(x, y)
        points = [] if kind == "touchEnd" else [{"x": cx, "y": cy, "id": 1}]
        self.b.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points}, session=self.s)

    def still_start_piece(self):
        """The title's start piece's screen point once it has come into place (stands still)."""
        spot = None
        for _ in range(60):
            time.sleep(0.1)
            now = self.state()["startPiece"]
            if now == spot:
                break
            spot = now
        return spot

    def carry_by_finger(self):
        """A finger on the play field, left of the middle and a little above the bowl (as in
        the native touch test), moved 60 points right and lifted; the held piece as it was
        carried."""
        box = self.canvas_box()
        fx, fy = box["cw"] * 200 / 720, box["ch"] * 900 / 1280
        self.touch("touchStart", fx, fy)
        time.sleep(0.1)
        self.touch("touchMove", fx + box["cw"] * 60 / 720, fy)
        time.sleep(0.2)
        carried = self.state()["grabBlock"]
        self.touch("touchEnd", 0, 0)
        time.sleep(0.1)
        return carried

    def key(self, key, code, keycode, hold):
        params = {"key": key, "code": code, "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode}
        self.b.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", **params}, session=self.s)
        time.sleep(hold)
        self.b.send("Input.dispatchKeyEvent", {"type": "keyUp", **params}, session=self.s)

    def audio_state(self):
        return self.b.eval(self.s, "(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : null")


def landed(st):
    """The pieces dropped (the held one waits at the top)."""
    return [p for p in st["pieces"] if p["y"] < 5]


def in_bowl(st):
    """The dropped pieces, when every one rests in the bowl."""
    pieces = landed(st)
    return pieces if all(-6.0 < p["y"] < 1.0 for p in pieces) else []


def check_walk(page, native_out, native_err, failures):
    out = page.b.eval(page.s, "document.getElementById('driver-output').textContent") or ""
    errs = page.b.eval(page.s, "document.getElementById('driver-errors').textContent") or ""
    web, native = states(out), states(open(native_out).read())
    if not native:
        failures.append("the native walk printed no state")
    if len(web) != len(native):
        failures.append(f"the page printed {len(web)} states, the native build {len(native)}")
    # The page must match the native build exactly, every key.
    for i, (w, n) in enumerate(zip(web, native)):
        diff = differences(w, n)
        if diff:
            failures.append(f"state {i + 1} (frame {n.get('frame')}) differs: " + "; ".join(diff[:6]))
    print(f"walk: {len(web)} states in the page, {len(native)} natively")
    web_errors, native_errors = error_lines(errs), error_lines(open(native_err).read())
    if not native_errors:
        failures.append("the native walk reported no bad command")
    if web_errors != native_errors:
        failures.append(f"#driver-errors {web_errors} is not the native {native_errors}")
    # The run went on past them and ended as the native one does (status 0: run.sh stops on
    # any other).
    status = page.b.eval(page.s, "document.getElementById('driver-output').getAttribute('data-status')")
    if status != "0":
        failures.append(f"the page's driver ended with status {status}, natively 0")
    print(f"walk: {len(web_errors)} bad commands reported in #driver-errors, the run went on (status {status})")


def check_fit(page, failures):
    for width, height in ((540, 960), (1280, 720)):
        page.resize(width, height)
        box = page.canvas_box()
        ratio = box["w"] / box["h"]
        fills = abs(box["w"] - width) <= 1 or abs(box["h"] - height) <= 1
        centred = abs(box["x"] - (width - box["w"]) / 2) <= 1 and abs(box["y"] - (height - box["h"]) / 2) <= 1
        print(f"fit: window {width}x{height}: canvas {box['w']:.0f}x{box['h']:.0f} at ({box['x']:.0f}, {box['y']:.0f})")
        if abs(ratio - 9 / 16) > 0.005 or not fills or not centred:
            failures.append(f"the canvas in a {width}x{height} window is {box}, not 9:16 centred with bars")


def title_like(native_out, locale):
    """The texts of the native walk's last normal-mode title screen in that language (the
    canvas game starts in the normal mode; the hard mode's title has a hint of its own)."""
    for st in reversed(states(open(native_out).read())):
        shown = st["shown"]
        if st["locale"] == locale and shown["mainScreen"] and not shown["mainScreen_hardMode"] and not shown["settingPanel"]:
            return st["visibleTexts"]
    return None


def check_canvas_game(page, native_out, failures):
    title = page.wait_state(lambda st: st.get("shown", {}).get("mainScreen") and st.get("startPiece")
                            and not st["shown"].get("loading"), 30)
    if not title:
        failures.append(f"the canvas game shows no title screen: {page.state()}")
        return
    # The game after the script speaks the language the script chose (stored) and shows the
    # title's texts as the native build does.
    chosen = states(open(native_out).read())[-1]["locale"]
    texts = title_like(native_out, chosen)
    if title["locale"] != chosen or title["visibleTexts"] != texts:
        failures.append(f"the canvas game's title is in {title['locale']!r} with {title['visibleTexts']}, "
                        f"not in {chosen!r} with {texts}")
    spot = page.still_start_piece()
    before = page.audio_state()
    page.click(spot["x"], spot["y"])
    playing = page.wait_state(lambda st: st.get("state") == "Playing" and st.get("grabBlock"), 15)
    if not playing:
        failures.append(f"a click on the start piece did not start the game: {page.state()}")
        return
    after = page.audio_state()
    print(f"audio: {before} before the first click, {after} after it")
    if after != "running":
        failures.append(f"the sound did not start on the first click (audio context {after})")

    x0 = playing["grabBlock"]["x"]
    page.key("ArrowLeft", "ArrowLeft", 37, 0.15)
    moved = page.state()["grabBlock"]
    if not moved or not moved["x"] < x0 - 0.2:
        failures.append(f"the Left arrow did not move the held piece: from x {x0} to {moved}")
        return
    page.key(" ", "Space", 32, 0.1)
    time.sleep(2.0)
    first = page.wait_state(lambda st: len(in_bowl(st)) == 1, 3)
    if not first:
        failures.append(f"the piece Space dropped did not land in the bowl: {page.state()['pieces']}")
        return
    held = page.wait_state(lambda st: st["grabBlock"] and st["canControlGrabBlock"], 5)
    drop = next((c for c in held["controls"] if c["key"] == "Drop"), None) if held else None
    if not drop:
        failures.append(f"no next piece or no on-screen drop button: {held}")
        return
    # A finger on the play field carries the held piece.
    carried = page.carry_by_finger()
    if not carried or not carried["x"] < -1.0:
        failures.append(f"a finger on the play field did not carry the held piece left of the middle: {carried}")
        return
    r = drop["rect"]
    page.tap(r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)
    time.sleep(2.0)
    second = page.wait_state(lambda st: len(in_bowl(st)) == 2, 3)
    if not second:
        failures.append(f"a tap on the drop button did not drop the next piece: {page.state()['pieces']}")
        return
    print(f"canvas game: started by a click, piece moved from x {x0:.2f} to {moved['x']:.2f} by the Left arrow, "
          f"dropped by Space, the next carried to x {carried['x']:.2f} by a finger and dropped by a tap; "
          f"in the bowl: {[(p['level'], round(p['y'], 2)) for p in in_bowl(second)]}")


def main():
    if len(sys.argv) != 6:
        sys.stderr.write(__doc__)
        return 2
    base, walk, native_out, native_err, out_dir = sys.argv[1:]
    url = base.rstrip("/") + "/index.html?script=" + urllib.parse.quote(open(walk).read())
    failures = []
    b = Browser(autoplay=False, flags=[f"--accept-lang={LANGUAGES}"])
    try:
        s = b.open_page()
        page = Page(b, s)
        b.deadline = time.monotonic() + 240
        page.resize(540, 960)
        b.send("Page.navigate", {"url": url}, session=s)
        if b.wait_for(s, "document.title == 'driver-done'", 150, 0.2):
            check_walk(page, native_out, native_err, failures)
            check_fit(page, failures)
            check_canvas_game(page, native_out, failures)
            # What the canvas game logged (the driver's run keeps its log to itself).
            logged = [line for line in b.console() if line.startswith(("[warning]", "[error]", "[exception]"))]
            if logged:
                failures.append(f"the canvas game logged {len(logged)} warnings or errors, first: {logged[:3]}")
        else:
            failures.append("the walk did not end (no driver-done title)")
    except (TimeoutError, RuntimeError) as e:
        failures.append(f"the page stopped answering: {e}")
    finally:
        with open(os.path.join(out_dir, "play-console.txt"), "w") as f:
            f.write("\n".join(b.console()) + "\n")
        b.close()
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
