#!/usr/bin/env python3
"""Checks that preferences outlive a reload: persist.py BASE_URL

One browser profile loads the page twice: the first load's driver picks Japanese (stored),
the second one's state must still show it. Exit status 0 when it does.
"""
import json
import sys
import time
import urllib.parse

from browser import Browser


def run(b, session, url, script, timeout=60):
    b.send("Page.navigate", {"url": url + "?script=" + urllib.parse.quote(script)}, session=session)
    start = time.monotonic()
    while time.monotonic() - start < timeout:
        time.sleep(0.1)
        r = b.send("Runtime.evaluate", {"expression": "document.title", "returnByValue": True}, session=session)
        if r["result"].get("value") == "driver-done":
            break
    time.sleep(1.0)  # the copy into the browser's storage finishes after the write
    r = b.send("Runtime.evaluate", {"expression": "document.getElementById('driver-output').textContent",
                                    "returnByValue": True}, session=session)
    states = [json.loads(l) for l in (r["result"].get("value") or "").splitlines() if l.startswith("{")]
    return states[-1] if states else {}


def main():
    url = sys.argv[1].rstrip("/") + "/index.html"
    b = Browser()
    try:
        target = b.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        s = b.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        first = run(b, s, url, "call LocalizationManager ChangeLocale 3\nframes 5\nstate\n")
        again = run(b, s, url, "frames 2\nstate\n")
    finally:
        b.close()
    print(f"persist: first load locale {first.get('locale')!r}, after a reload {again.get('locale')!r}")
    if first.get("locale") != "ja" or again.get("locale") != "ja":
        print("FAIL: the chosen language did not outlive the reload")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
