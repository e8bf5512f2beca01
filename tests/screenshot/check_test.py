#!/usr/bin/env python3
"""The layout check finds what it is for: a label out of its card, a label cut by a mask
while its card is whole, two reachable controls that overlap, a label over another's
control, a floating reward whose taps something else catches; and it passes the same
scene laid out soundly. Usage: check_test.py CHECK_PY"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def png(path, w=540, h=960):
    row = b"\x00" + bytes([200, 220, 240]) * w
    body = zlib.compress(row * h)
    chunk = lambda k, d: struct.pack(">I", len(d)) + k + d + struct.pack(">I", zlib.crc32(k + d) & 0xFFFFFFFF)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", body) + chunk(b"IEND", b""))


def image(path, rect, frame=None, hit=False, control=False, tag=None):
    e = {"path": path, "kind": "image", "text": "", "sprite": "panel", "rect": rect, "full": rect,
         "color": [1, 1, 1, 1], "cover": 1}
    if frame:
        e["frame"] = frame
    if hit:
        e["hit"] = True
    if control:
        e["control"] = True
    if tag:
        e["tag"] = tag
    return e


def label(path, text, block, clip=(0, 0, 540, 960)):
    return {"path": path, "kind": "text", "text": text, "sprite": "", "rect": block, "block": block,
            "clip": list(clip), "box": block, "color": [0, 0, 0, 1], "cover": 0}


def sound():
    return [
        image("Canvas/Card", [100, 100, 140, 160], frame=[110, 110, 120, 140], hit=True, control=True),
        label("Canvas/Card/Value", "+10%", [150, 230, 40, 20]),
        image("Canvas/Buy", [300, 100, 100, 60], frame=[306, 106, 88, 48], hit=True, control=True),
        label("Canvas/Buy/Text", "升级", [320, 115, 40, 24]),
    ]


def run(check, elements, tmp):
    p, j = os.path.join(tmp, "s.png"), os.path.join(tmp, "s.json")
    png(p)
    json.dump({"width": 540, "height": 960, "scale": 1, "elements": elements}, open(j, "w"))
    r = subprocess.run([sys.executable, check, p, j, "--name", "t", "--layout-only"], capture_output=True, text=True)
    return r.returncode, r.stdout


def main():
    check = sys.argv[1]
    faults = 0
    with tempfile.TemporaryDirectory() as tmp:
        code, out = run(check, sound(), tmp)
        if code != 0:
            print("a sound layout is refused:", out)
            faults += 1
        cases = [
            ("a value out of its card", lambda e: e[1].update(block=[200, 230, 46, 20], rect=[200, 230, 46, 20]),
             "runs out of its frame Canvas/Card"),
            ("a title over the card's top border", lambda e: e[1].update(block=[150, 102, 40, 20]),
             "runs out of its frame Canvas/Card"),
            ("a label cut by a mask inside its card", lambda e: e[1].update(clip=[110, 110, 120, 125]), "cut by a mask"),
            ("a card scrolled half out of view", lambda e: e[0].update(rect=[100, 100, 140, 135]) or e[1].update(clip=[0, 0, 540, 235]), None),
            ("overlapping controls", lambda e: e[2].update(rect=[220, 120, 100, 60], full=[220, 120, 100, 60],
                                                           frame=[226, 126, 88, 48]) or e[3].update(block=[240, 135, 40, 24]),
             "overlap"),
            ("a label over another's control",
             lambda e: e.append(label("Canvas/Hint", "看这里", [310, 120, 60, 24])), "lies over the control Canvas/Buy"),
        ]
        # A floating reward (a pickup) and an open panel: the reward drawn over the
        # panel's backdrop is sound, under it a fault; the game's own controls under the
        # backdrop are not (the panel stops them on purpose).
        drone = image("Canvas/DroneBox/MoveDroneBox", [60, 300, 100, 80], hit=True, tag="FloatingReward")
        backdrop = image("Canvas/PanelOfflineEarnings", [0, 0, 540, 960], hit=True)
        card = image("Canvas/PanelOfflineEarnings/Body", [50, 270, 440, 420], hit=True)
        cases += [
            ("a floating reward over an open panel", lambda e: e.extend([backdrop, card, drone]), None),
            ("a floating reward under a panel's backdrop", lambda e: e.extend([drone, backdrop]),
             "floating reward Canvas/DroneBox/MoveDroneBox lies under a backdrop that catches its taps: "
             "Canvas/PanelOfflineEarnings"),
            ("a floating reward under a panel's card", lambda e: e.extend([drone, backdrop, card]),
             "lies under an element that catches its taps: Canvas/PanelOfflineEarnings/Body"),
            ("a floating reward under a veil that takes no pointer",
             lambda e: e.extend([drone, dict(backdrop, hit=False)]), None),
            ("a floating reward out of view under a backdrop",
             lambda e: e.extend([dict(drone, rect=[600, 300, 100, 80]), backdrop]), None),
            ("a floating reward that is not shown", lambda e: e.extend([dict(drone, color=[1, 1, 1, 0]), backdrop]), None),
        ]
        for name, change, says in cases:
            e = sound()
            change(e)
            code, out = run(check, e, tmp)
            if says is None:  # sound after all
                if code != 0:
                    print(f"{name}: refused: {out.strip()!r}")
                    faults += 1
                continue
            if code != 1 or says not in out:
                print(f"{name}: exit {code}, said: {out.strip()!r}; wanted exit 1 and {says!r}")
                faults += 1
    print("check.py layout cases:", "ok" if not faults else f"{faults} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
