#!/usr/bin/env python3
"""Checks that what the game stores reaches the browser's storage when it is written:
persist.py BASE_URL

One browser profile, each page ended by a crash (no page-hide, no last save):
1. The first load's driver picks Japanese, plays a game to the fixed head (records, the
   "Gold" mark and the FIX_HEAD achievement). The test then deletes the stored
   achievements, as a player whose file went missing.
2. The second load reports FIX_HEAD again when its game starts (the head is fixed): a
   write of the achievements alone, with no preference written after it.
3. The storage itself (the IndexedDB the page keeps its files in), read from a page of the
   same origin that runs no game, must hold the preferences and that achievement; a
   third load of the game must show the language and the records.
Exit status 0 when all of it holds.
"""
import json
import sys
import time
import urllib.parse

from browser import Browser

FIRST = """call LocalizationManager ChangeLocale 3
frames 5
call GameManager GameSet_firstStart_ByMode
call GameManager Init
seconds 0.6
call GameManager SetTrueEndingMission
seconds 8
state
"""
AGAIN = "frames 2\nstate\n"

# The page's stored files as IDBFS keeps them: one database named after the folder, one
# record per file path.
READ_STORED = """new Promise(function (done) {
  var dir = %s, names = ["prefs.json", "achievements.json"], found = {};
  var open = indexedDB.open(dir);
  open.onerror = function () { done({error: String(open.error)}); };
  open.onsuccess = function () {
    var db = open.result;
    if (!db.objectStoreNames.contains("FILE_DATA")) { done({error: "no stored files"}); return; }
    var store = db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA"), left = names.length;
    names.forEach(function (name) {
      var get = store.get(dir + "/" + name);
      get.onsuccess = function () {
        var r = get.result;
        found[name] = r && r.contents ? new TextDecoder().decode(r.contents) : null;
        if (--left === 0) done(found);
      };
      get.onerror = function () { found[name] = null; if (--left === 0) done(found); };
    });
  };
})"""


def run(b, url, script, timeout=60):
    """Loads the page with a driver script in a new tab; returns the tab and the last state."""
    session = b.open_page()
    b.send("Page.navigate", {"url": url + "?script=" + urllib.parse.quote(script)}, session=session)
    b.wait_for(session, "document.title == 'driver-done'", timeout, 0.1)
    out = b.eval(session, "document.getElementById('driver-output').textContent") or ""
    states = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    return session, (states[-1] if states else {})


def crash(b, session):
    """Ends the tab as a crash would, a second after its last write had the time to be copied."""
    time.sleep(1.0)
    b.send("Inspector.enable", session=session)
    b.post("Page.crash", session=session)  # a crashed page never answers
    if not b.wait_event("Inspector.targetCrashed", session, 10):
        raise RuntimeError("the page did not crash")


def main():
    base = sys.argv[1].rstrip("/")
    url = base + "/index.html"
    failures = []
    b = Browser()
    try:
        b.deadline = time.monotonic() + 120
        tab, first = run(b, url, FIRST)
        data_dir = b.eval(tab, "Module.mbDataDir")
        print(f"persist: first load: locale {first.get('locale')!r}, achievements {first.get('achievements')}, "
              f"prefs {first.get('prefs')}")
        if first.get("achievements") != ["FIX_HEAD"] or first.get("prefs", {}).get("Gold") != 724:
            failures.append(f"the first load did not fix the head: {first.get('achievements')}, {first.get('prefs')}")
        b.eval(tab, f"Module.FS.unlink({json.dumps(data_dir + '/achievements.json')}); Module.mbSyncStorage(); true")
        crash(b, tab)

        tab, second = run(b, url, AGAIN)
        print(f"persist: second load: achievements {second.get('achievements')}")
        if second.get("achievements") != ["FIX_HEAD"]:
            failures.append(f"the second load did not report the fixed head again: {second.get('achievements')}")
        crash(b, tab)

        tab = b.open_page()
        b.send("Page.navigate", {"url": base + "/no-game-here"}, session=tab)  # same origin, no page
        time.sleep(0.5)
        r = b.send("Runtime.evaluate", {"expression": READ_STORED % json.dumps(data_dir), "awaitPromise": True,
                                        "returnByValue": True}, session=tab)
        stored = r["result"].get("value") or {}
        prefs = json.loads(stored.get("prefs.json") or "{}")
        achievements = json.loads(stored.get("achievements.json") or "{}")
        print(f"persist: the browser's storage: prefs {prefs}, achievements {achievements}")
        want = {"locale": 3, "Gold": 724, "RecordGames_normalMode": 1, "RecordTrueEndings_normalMode": 1}
        if any(prefs.get(k) != v for k, v in want.items()):
            failures.append(f"the stored preferences {prefs} lack {want}")
        if achievements.get("unlocked") != ["FIX_HEAD"]:
            failures.append(f"the achievement written alone did not reach the storage: {stored}")

        _, third = run(b, url, AGAIN)
        records = (third.get("records") or {}).get("normal", {})
        print(f"persist: third load: locale {third.get('locale')!r}, normal records {records}")
        if third.get("locale") != "ja" or records.get("games") != 1 or records.get("trueEndings") != 1:
            failures.append(f"the third load lost the language or the records: {third.get('locale')!r}, {records}")
    except (TimeoutError, RuntimeError) as e:
        failures.append(f"the page stopped answering: {e}")
    finally:
        b.close()
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
