#!/usr/bin/env python3
"""Checks the browser test's results: check.py WEB_OUT NATIVE_STATE_JSON

WEB_OUT holds dom.html and screenshot.png from browser.py; NATIVE_STATE_JSON is the native
driver's output for the same script (run.sh gives both the same preferred language and
nothing stored). The page's driver must have printed a state in which the dropped piece
rests in the bowl, equal to the native state in every key and value (floats to 1e-6, a
boolean never a number), and the screenshot must be a drawn frame (many colours, not one
flat fill).
"""
import html
import re
import struct
import sys
import zlib

from compare import differences, states


def landed(state):
    return [p for p in state.get("pieces", []) if p["y"] < 5]


def png_rows(data):
    """The rows of a PNG's pixels, each a bytearray of R, G, B (and A) values, and the number
    of bytes a pixel (8-bit RGB or RGBA, as Chromium writes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError(f"unexpected PNG format depth {depth} type {ctype}")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    bpp = 3 if ctype == 2 else 4
    stride = width * bpp
    prev = bytearray(stride)
    rows = []
    i = 0
    for _ in range(height):
        f = raw[i]
        row = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = row[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                row[x] = (row[x] + a) & 255
            elif f == 2:
                row[x] = (row[x] + b) & 255
            elif f == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        prev = row
    return rows, bpp


def png_colours(path):
    """The number of distinct colours of a PNG, its width and its height."""
    rows, bpp = png_rows(open(path, "rb").read())
    colours = set()
    for row in rows:
        for x in range(0, len(row), bpp * 7):  # a sample of the pixels is enough
            colours.add(bytes(row[x:x + 3]))
    return len(colours), len(rows[0]) // bpp if rows else 0, len(rows)


def mean_colour(data):
    """The mean (R, G, B) of a PNG's pixels."""
    rows, bpp = png_rows(data)
    sums, n = [0, 0, 0], 0
    for row in rows:
        for x in range(0, len(row), bpp):
            for k in range(3):
                sums[k] += row[x + k]
            n += 1
    return tuple(v / max(n, 1) for v in sums)


def main():
    web_out, native_file = sys.argv[1], sys.argv[2]
    failures = []
    dom = open(f"{web_out}/dom.html").read()
    title = re.search(r"<title>([^<]*)</title>", dom)
    if not title or title.group(1) != "driver-done":
        failures.append(f"the page's title is {title.group(1) if title else None!r}, not driver-done")
    m = re.search(r'<pre id="driver-output"[^>]*>(.*?)</pre>', dom, re.S)
    web = states(html.unescape(m.group(1))) if m else []
    native = states(open(native_file).read())
    if not web:
        failures.append("the page's driver printed no state")
    elif not native:
        failures.append("the native driver printed no state")
    else:
        w, n = web[-1], native[-1]
        if w.get("state") != "Playing":
            failures.append(f"the first game is not playing in the page: {w.get('state')}")
        pieces = landed(w)
        if not pieces or not (-6.0 < pieces[0]["y"] < 0.0):
            failures.append(f"no dropped piece rests in the bowl: {w.get('pieces')}")
        if len(web) != len(native):
            failures.append(f"the page printed {len(web)} states, the native build {len(native)}")
        diffs = 0
        for i, (a, b) in enumerate(zip(web, native)):
            diff = differences(a, b)
            diffs += len(diff)
            if diff:
                failures.append(f"state {i + 1} (frame {b.get('frame')}) differs at {len(diff)} places: "
                                + "; ".join(diff[:8]))
        print(f"page: state {w.get('state')}, pieces {w.get('pieces')}; {len(w)} keys, "
              f"{diffs} differences from native")
    try:
        colours, width, height = png_colours(f"{web_out}/screenshot.png")
        print(f"screenshot: {width}x{height}, {colours} colours in a sample")
        if colours < 16:
            failures.append(f"the screenshot is blank ({colours} colours)")
    except (OSError, ValueError, zlib.error) as e:
        failures.append(f"the screenshot cannot be read: {e}")
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
