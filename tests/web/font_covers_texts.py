#!/usr/bin/env python3
"""The page's font must draw every character the game shows: each text of every
object in the scenario dumps, and the page's own texts. Fails naming the ones
without a glyph.
Usage: font_covers_texts.py FONT_FILE DUMP_DIR PAGE_DIR
"""
import json
import pathlib
import sys

from fontTools.ttLib import TTFont


def main():
    font, dumps, page = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    cmap = TTFont(font).getBestCmap()
    seen = {}
    files = sorted(dumps.glob("*.json"))
    if not files:
        sys.exit(f"no dumps in {dumps}")
    for f in files:
        for path, obj in json.loads(f.read_text(encoding="utf-8"))["objects"].items():
            for c in obj.get("text") or "":
                if c not in "\n\t":
                    seen.setdefault(c, f"{f.name}: {path}")
    for f in [page / "page.js", page / "index.html"]:
        for c in f.read_text(encoding="utf-8"):
            if ord(c) >= 0x80:
                seen.setdefault(c, f.name)
    missing = {c: where for c, where in seen.items() if ord(c) not in cmap}
    for c, where in sorted(missing.items()):
        print(f"no glyph for {c!r} (U+{ord(c):04X}), shown by {where}")
    print(f"font coverage: {len(seen) - len(missing)} passed, {len(missing)} failed")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
