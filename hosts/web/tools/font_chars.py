#!/usr/bin/env python3
"""Prints every character the game can show, for the page's font subset.

The game's texts are the string literals of its sources (the engine, the game, the
scene, the simulated SDK and the web host) and the texts of the page's own files;
numbers and their suffixes are ASCII, which is always included whole.
Usage: font_chars.py ROOT OUT_FILE
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1])
CXX_DIRS = ["engine", "game", "scene", "sdk", "hosts/web", "hosts/core", "hosts/headless"]
PAGE_DIRS = ["hosts/web/shell"]

# A C++ string literal with an optional prefix (u8, L, ...), escapes included;
# comments and character literals are removed first so their text does not count.
LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
CHAR = re.compile(r"'(?:[^'\\\n]|\\.)'")


def cxx_texts(text):
    text = COMMENT.sub(" ", CHAR.sub(" ", text))
    return LITERAL.findall(text)


def main():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for d in CXX_DIRS:
        for path in sorted((ROOT / d).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                for lit in cxx_texts(path.read_text(encoding="utf-8")):
                    chars.update(c for c in lit if ord(c) >= 0x80)
    for d in PAGE_DIRS:
        for path in sorted((ROOT / d).rglob("*")):
            if path.suffix in (".html", ".js"):
                chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) >= 0x80)
    text = "".join(sorted(chars))
    pathlib.Path(sys.argv[2]).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
