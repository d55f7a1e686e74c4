#!/usr/bin/env python3
"""Measures the browser build in headless Chromium (see bench/web/run.sh).

Usage: bench.py ADDRESS RUNS [REFERENCE_ADDRESS]
With a reference (another build's page, served apart), the load times are measured for
both pages in turn, load by load: on a busy machine its load swings more than two builds
differ, and only loads made side by side compare.
"""
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
from browser import Browser  # noqa: E402


def open_tab(b, worker=False):
    """A tab with the browser's cache off; its loads go past the page's service worker
    unless `worker` (then the worker serves what it keeps)."""
    target = b.send("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = b.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    b.send("Runtime.enable", session=session)
    b.send("Network.enable", session=session)
    b.send("Network.setCacheDisabled", {"cacheDisabled": True}, session=session)
    b.send("Network.setBypassServiceWorker", {"bypass": not worker}, session=session)
    return target, session


def evaluate(b, session, expression):
    return b.send("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session=session)["result"].get("value")


art_ms = []  # the page's time decoding all of its art, per load (mostly after the first frame)


def first_frame(b, address, timeout=30, worker=False):
    """One load of the page: (ms from navigation to the first drawn frame, bytes received)."""
    target, s = open_tab(b, worker)
    b.events.clear()
    b.send("Page.navigate", {"url": address + "index.html"}, session=s)
    start = time.monotonic()
    ms = None
    while time.monotonic() - start < timeout:
        ms = evaluate(b, s, "window.mbFirstFrameMs || 0")
        if ms:
            break
        time.sleep(0.02)
    time.sleep(0.5)  # the last responses' ends
    art_ms.append(evaluate(b, s, "window.Module && Module.mbArtDecodeMs || 0"))
    received = {}
    for e in b.events:
        if e.get("method") == "Network.loadingFinished":
            received[e["params"]["requestId"]] = e["params"]["encodedDataLength"]
    b.send("Target.closeTarget", {"targetId": target})
    return ms, sum(received.values())


def register_worker(b, address):
    """One load that installs the page's service worker and waits until it serves the page."""
    target, s = open_tab(b, worker=True)
    b.send("Page.navigate", {"url": address + "index.html"}, session=s)
    b.send("Runtime.evaluate", {"expression": "navigator.serviceWorker.ready.then(function () { return 1; })",
                                "awaitPromise": True}, session=s)
    for _ in range(300):
        if evaluate(b, s, "!!navigator.serviceWorker.controller"):
            break
        time.sleep(0.05)
    b.send("Target.closeTarget", {"targetId": target})


def compare(b, address, reference, runs):
    """Load to first frame of this page and the reference's, one load of each in turn."""
    def line(what, mine, theirs, goal):
        m, t = statistics.median(mine), statistics.median(theirs)
        print(f"{what}, {len(mine)} loads of each in turn: this build median {m:.0f} ms (min {min(mine):.0f}), "
              f"the reference {t:.0f} ms (min {min(theirs):.0f}); this build's over the reference's {m / t:.2f} "
              f"(goal <= {goal})")
    for worker, what, goal in ((False, "page load to first frame, cache off", 400),
                               (True, "page load to first frame from the service worker", 200)):
        if worker:
            register_worker(b, address)
            register_worker(b, reference)
        mine, theirs = [], []
        for _ in range(runs):
            for page, into in ((address, mine), (reference, theirs)):
                ms, _ = first_frame(b, page, worker=worker)
                if ms:
                    into.append(ms)
        if mine and theirs:
            line(what, mine, theirs, goal)


def play_frames(b, address, seconds=30):
    """The canvas game played with its bowl filling (a piece dropped whenever one is held):
    the main thread's time per frame, drawing included, over the last frames, and the
    pieces in the bowl then."""
    from app import start_game, wait_title
    from play import Page
    target, s = open_tab(b, worker=True)
    page = Page(b, s)
    b.send("Page.navigate", {"url": address + "index.html"}, session=s)
    title = wait_title(page) and start_game(page, by_touch=False)
    end = time.monotonic() + seconds
    st = page.state()
    while time.monotonic() < end:
        st = page.state()
        if st.get("state") != "Playing":
            break
        if st.get("grabBlock") and st.get("canControlGrabBlock"):
            page.key(" ", "Space", 32, 0.05)
        time.sleep(0.3)
    times = evaluate(b, s, "(Module.mbFrameTimes || []).slice(-300)") or []
    b.send("Target.closeTarget", {"targetId": target})
    pieces = len([p for p in st.get("pieces", []) if p["y"] < 5]) if title else 0
    return sorted(times), pieces, st.get("state")


def bench_page(b, address, timeout=180):
    target, s = open_tab(b)
    b.send("Page.navigate", {"url": address + "bench.html"}, session=s)
    start = time.monotonic()
    while time.monotonic() - start < timeout:
        if evaluate(b, s, "document.title") == "bench-done":
            return json.loads(evaluate(b, s, "document.getElementById('bench-output').textContent"))
        time.sleep(0.2)
    raise TimeoutError("the benchmark page did not finish")


def main():
    if len(sys.argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    address, runs = sys.argv[1], int(sys.argv[2])
    reference = sys.argv[3] if len(sys.argv) == 4 else None
    sizes = {}
    root = os.path.join(os.path.dirname(__file__), "..", "..")
    out = os.environ.get("MB_WEB_DIR", os.path.join(root, "build-web"))
    page_files = ("index.html", "index.js", "index.wasm", "index.data", "index.worker.js")
    sets = ("art-750.pack", "art-1500.pack", "art-2000.pack")
    first_load = page_files + ("art-750.pack",)
    for f in page_files + sets + ("manifest.webmanifest", "icon-192.png", "icon-512.png", "sw.js"):
        p = os.path.join(out, f)
        packed = [os.path.getsize(p + ext) if os.path.exists(p + ext) else None for ext in (".gz", ".br")]
        sizes[f] = (os.path.getsize(p), *packed)
    print("files (bytes; gzip-, brotli-compressed):")
    for f, (raw, gz, br) in sizes.items():
        print(f"  {f:20} {raw:>9} {gz if gz is not None else '-':>9} {br if br is not None else '-':>9}")
    # As web/serve.py (or a static host) sends them to a browser that accepts brotli.
    sent = {f: br or gz or raw for f, (raw, gz, br) in sizes.items()}
    print(f"  {'a first load (0.75)':20} {sum(sizes[f][0] for f in first_load):>9} {'':>9} {sum(sent[f] for f in first_load):>9}")
    # A first load fetches the page and the one art set of its screen's density.
    for art in sets:
        scale = int(art.split("-")[1].split(".")[0]) / 1000
        page = sum(sent[f] for f in page_files)
        print(f"density set {scale:g}: a first load sends {(page + sent[art]) / 1e6:.2f} MB (the page {page / 1e6:.2f}, "
              f"its art {sent[art] / 1e6:.2f})" + (" (goal <= 2)" if art == "art-750.pack" else ""))

    b = Browser()
    try:
        if reference:
            compare(b, address, reference, runs)
            return 0
        loads = [first_frame(b, address) for _ in range(runs)]
        frames = [ms for ms, _ in loads if ms]
        print(f"page load to first frame, {len(frames)} of {runs} loads, cache off: median {statistics.median(frames):.0f} ms "
              f"(min {min(frames):.0f}, max {max(frames):.0f}; goal <= 400); all of the art decoded in "
              f"{statistics.median(art_ms):.0f} ms from the pack's arrival (the first frame waits only for its own)")
        print(f"downloaded per load: {statistics.median([n for _, n in loads]) / 1e6:.2f} MB (goal <= 2)")
        # The service worker keeps the build once a load has registered it.
        register_worker(b, address)
        kept = [first_frame(b, address, worker=True) for _ in range(runs)]
        frames = [ms for ms, _ in kept if ms]
        print(f"page load to first frame from the service worker, {len(frames)} of {runs} loads: median "
              f"{statistics.median(frames):.0f} ms (min {min(frames):.0f}, max {max(frames):.0f}; goal <= 200); "
              f"downloaded {statistics.median([n for _, n in kept]) / 1e6:.2f} MB")
        times, pieces, state = play_frames(b, address)
        if times:
            print(f"the canvas game's frame on the main thread (drawing included), {len(times)} frames with "
                  f"{pieces} pieces dropped ({state}): median {statistics.median(times):.2f} ms, "
                  f"p90 {times[int(len(times) * 0.9)]:.2f}, max {times[-1]:.2f}")
        r = bench_page(b, address)
        if "error" in r:
            print("benchmark page failed:", r["error"])
            return 1
        l30 = r["logic30"]
        print(f"game logic per frame, {l30['pieces']} pieces, 60 frames a second: mean {l30['meanMs']:.3f} ms, "
              f"median {l30['medianMs']:.3f}, p90 {l30['p90Ms']:.3f} (goal <= 2)")
        for key, what in (("peerNoSleeping", "every body kept awake in both engines"),
                          ("peerSleeping", "resting bodies may sleep in both"),
                          ("peerGameIterations", "every body awake, the peer at the game's solver iterations")):
            x = r[key]
            g, p = x["game"], x["peer"]
            print(f"150 mixed pieces asked, one 20 ms step a frame, {x['rounds']} rounds of {x['perRound']} in turn; "
                  f"{what}:")
            print(f"  the game's whole frame ({g['pieces']} pieces, {g['awake']} awake): round median {g['roundMedianMs']:.3f} ms "
                  f"(mean {g['meanMs']:.3f}, p90 {g['p90Ms']:.3f})"
                  + (f"; Box2D's step alone on that world: {g['bareBox2dRoundMedianMs']:.3f} ms" if "bareBox2dRoundMedianMs" in g else ""))
            print(f"  matter-js step ({p['velocityIterations']} velocity and {p['positionIterations']} position iterations, {p['dynamic']} dynamic of {p['bodies']} bodies, {p['held']} still in the bowl, "
                  f"{p['awake']} awake at the end): round median {p['roundMedianMs']:.3f} ms "
                  f"(mean {p['meanMs']:.3f}, p90 {p['p90Ms']:.3f})")
            print(f"  the peer's step over the game's frame, median of the rounds: {x['peerOverGame']:.2f}")
        return 0
    finally:
        b.close()


if __name__ == "__main__":
    sys.exit(main())
