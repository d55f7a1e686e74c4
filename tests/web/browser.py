#!/usr/bin/env python3
"""Loads a page in headless Chromium and reports what it shows.

Usage: browser.py URL OUT_DIR [TIMEOUT_S [LANGUAGES]]
LANGUAGES is the browser's list of preferred languages (Chromium's --accept-lang).
Waits until the page's title is "driver-done" (or the time is up), then writes OUT_DIR/dom.html
(the page's DOM, as --dump-dom prints it), OUT_DIR/screenshot.png (the page as drawn) and
OUT_DIR/console.txt (the page's console). Exit status 0 when the title came, 1 when not.

Chromium's own --dump-dom and --screenshot do not wait for a page that loads its module
after the load event, so this speaks the browser's debugging protocol over a pipe
(no port is opened).
"""
import base64
import json
import os
import select
import subprocess
import sys
import tempfile
import time


class Browser:
    def __init__(self, autoplay=True, flags=()):
        """autoplay=False keeps the browser's rule that sound starts only after an input;
        flags are more of Chromium's command-line flags."""
        self.profile = tempfile.mkdtemp(prefix="mb-chromium-")
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()
        more = list(flags)
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--user-data-dir=" + self.profile,
                 "--remote-debugging-pipe", "--window-size=540,960"]
        if autoplay:
            flags.append("--autoplay-policy=no-user-gesture-required")
        flags += more
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        def fds():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)
        self.proc = subprocess.Popen(["chromium", *flags, "about:blank"], preexec_fn=fds, pass_fds=(3, 4, to_chrome_r, from_chrome_w),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=True)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        # A page whose main thread is stuck never answers: give up rather than wait forever.
        self.deadline = None

    def post(self, method, params=None, session=None):
        """Sends a command without waiting for its answer (one that never comes: Page.crash)."""
        self.next_id += 1
        msg = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self.to_chrome, json.dumps(msg).encode() + b"\0")
        return self.next_id

    def send(self, method, params=None, session=None):
        want = self.post(method, params, session)
        while True:
            reply = self.read()
            if reply.get("id") == want:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def read(self):
        while b"\0" not in self.buffer:
            if self.deadline is not None:
                left = self.deadline - time.monotonic()
                if left <= 0 or not select.select([self.from_chrome], [], [], left)[0]:
                    raise TimeoutError("the page did not answer in time")
            chunk = os.read(self.from_chrome, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(line)

    def wait_event(self, method, session, timeout):
        """Waits for an event of the page; True when it came in time."""
        saved, self.deadline = self.deadline, time.monotonic() + timeout
        try:
            while True:
                if any(e.get("method") == method and e.get("sessionId") == session for e in self.events):
                    return True
                self.events.append(self.read())
        except TimeoutError:
            return False
        finally:
            self.deadline = saved

    def open_page(self):
        """A new tab with its console recorded; returns its session."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.send("Runtime.enable", session=session)
        self.send("Page.enable", session=session)
        return session

    def eval(self, session, expression):
        """The value of a page expression (JSON-like values only)."""
        r = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session=session)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    def wait_for(self, session, expression, timeout, step=0.05):
        """Polls a page expression until it is truthy; returns its value, or None when the time is up."""
        end = time.monotonic() + timeout
        while True:
            value = self.eval(session, expression)
            if value or time.monotonic() >= end:
                return value or None
            time.sleep(step)

    def console(self):
        """The console lines and page exceptions recorded so far."""
        lines = []
        for e in self.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                args = e["params"].get("args", [])
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif e.get("method") == "Runtime.exceptionThrown":
                details = e["params"]["exceptionDetails"]
                lines.append("exception: " + str(details.get("exception", {}).get("description", details.get("text")))[:1500])
        return lines

    def close(self):
        # A stuck page must not keep the browser from closing.
        self.deadline = time.monotonic() + 15
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        subprocess.run(["rm", "-rf", self.profile])


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    url, out = sys.argv[1], sys.argv[2]
    timeout = float(sys.argv[3]) if len(sys.argv) > 3 else 60
    languages = sys.argv[4] if len(sys.argv) > 4 else None
    os.makedirs(out, exist_ok=True)
    b = Browser(flags=[f"--accept-lang={languages}"] if languages else [])
    try:
        s = b.open_page()
        start = time.monotonic()
        b.deadline = start + timeout + 30
        b.send("Page.navigate", {"url": url}, session=s)
        done = bool(b.wait_for(s, "document.title === 'driver-done'", timeout, 0.1))
        # A few frames more so the canvas shows the game, then the page as it is.
        time.sleep(1.0)
        with open(os.path.join(out, "dom.html"), "w") as f:
            f.write(b.eval(s, "document.documentElement.outerHTML"))
        shot = b.send("Page.captureScreenshot", {"format": "png"}, session=s)["data"]
        with open(os.path.join(out, "screenshot.png"), "wb") as f:
            f.write(base64.b64decode(shot))
        print(f"loaded in {time.monotonic() - start:.2f} s; title {'came' if done else 'did not come'}")
        return 0 if done else 1
    except TimeoutError as e:
        print(f"browser: {e}")
        return 1
    finally:
        with open(os.path.join(out, "console.txt"), "w") as f:
            f.write("".join(line + "\n" for line in b.console()))
        b.close()


if __name__ == "__main__":
    sys.exit(main())
