"""The page's driver output against the native driver's: the one comparison the browser
checks share (check.py, play.py)."""
import json


def states(text):
    """The `state` lines of a driver's output, parsed."""
    out = []
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("{"):
            doc = json.loads(line)
            if "frame" in doc:
                out.append(doc)
    return out


def differences(page, native, path=""):
    """The paths at which two JSON values differ: every key and entry, floats to 1e-6, and
    a boolean never equal to a number (Python's True == 1 would hide a changed type)."""
    if isinstance(page, dict) and isinstance(native, dict):
        if path.startswith("/uiBoxes[") and page.get("kind") == native.get("kind") == "text":
            # Where a text's glyphs land depends on the font build: the page draws a subset
            # of the font through its own FreeType, a few pixels off the system's. The rest
            # of the entry (name, panel, the text itself) must match.
            page = {k: v for k, v in page.items() if k != "rect"}
            native = {k: v for k, v in native.items() if k != "rect"}
        out = []
        for k in sorted(set(page) | set(native)):
            if k not in page or k not in native:
                out.append(f"{path}/{k}: only in {'the page' if k in page else 'native'}")
            else:
                out += differences(page[k], native[k], f"{path}/{k}")
        return out
    if isinstance(page, list) and isinstance(native, list):
        if len(page) != len(native):
            return [f"{path}: {len(page)} entries in the page, {len(native)} natively: {page} vs {native}"]
        return [d for i, (a, b) in enumerate(zip(page, native)) for d in differences(a, b, f"{path}[{i}]")]
    if isinstance(page, bool) or isinstance(native, bool):
        same = type(page) is type(native) and page == native
    elif isinstance(page, (int, float)) and isinstance(native, (int, float)):
        same = abs(page - native) <= 1e-6
    else:
        same = type(page) is type(native) and page == native
    return [] if same else [f"{path}: {page!r} in the page, {native!r} natively"]
