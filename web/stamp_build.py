#!/usr/bin/env python3
"""Names a build of the page after its files and writes its service worker.

Usage: stamp_build.py DIR FILE... [--on-use FILE...]
Writes DIR/sw.js from web/sw.js with the build's name (a digest of the FILEs' digests) and
each FILE's SHA-256, which the worker checks every file against, and prints the name. The
worker keeps the files after --on-use only once a page asks for them.
"""
import hashlib
import json
import os
import sys


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    directory, names = sys.argv[1], sys.argv[2:]
    on_use = names[names.index("--on-use") + 1:] if "--on-use" in names else []
    names = [n for n in names if n != "--on-use"]
    digests = {}
    for name in names:
        with open(os.path.join(directory, name), "rb") as f:
            digests[name] = hashlib.sha256(f.read()).hexdigest()
    build = hashlib.sha256("".join(f"{n} {d}\n" for n, d in digests.items()).encode()).hexdigest()[:16]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@MB_BUILD@", build).replace("@MB_FILES@", json.dumps(digests, indent=2)) \
        .replace("@MB_ON_USE@", json.dumps(on_use))
    temp = os.path.join(directory, "sw.js.tmp")
    with open(temp, "w", encoding="utf-8") as f:
        f.write(worker)
    os.replace(temp, os.path.join(directory, "sw.js"))
    print(build)
    return 0


if __name__ == "__main__":
    sys.exit(main())
