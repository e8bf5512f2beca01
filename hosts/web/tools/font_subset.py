#!/usr/bin/env python3
"""Cuts the Simplified Chinese face out of a Noto Sans CJK collection, keeping
only the characters listed in a file, as WOFF2 (or WOFF without brotli).
Usage: font_subset.py COLLECTION CHARS_FILE OUT_FILE
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FAMILY = "Noto Sans CJK SC"


def face_index(path):
    if not path.lower().endswith(".ttc"):
        return 0
    for i, font in enumerate(TTCollection(path).fonts):
        if font["name"].getDebugName(1) == FAMILY:
            return i
    sys.exit(f"{path}: no face named {FAMILY}")


def main():
    src, chars_file, out = sys.argv[1:4]
    with open(chars_file, encoding="utf-8") as f:
        chars = f.read()
    font = TTFont(src, fontNumber=face_index(src))
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    try:
        import brotli  # noqa: F401
        options.flavor = "woff2"
    except ImportError:
        options.flavor = "woff"
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=chars)
    subsetter.subset(font)
    missing = [c for c in chars if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f"{src}: no glyph for {''.join(missing)!r}")
    font.flavor = options.flavor
    font.save(out)


if __name__ == "__main__":
    main()
