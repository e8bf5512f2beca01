#!/usr/bin/env python3
"""The layout check finds what it is for: a label out of its card, a label cut by a mask
while its card is whole, two reachable controls that overlap, a label over another's
control, labels too small or too faint against the pixels under them, icons half hidden
or over what is not their own, labels running into each other, a floating reward whose
taps something else catches; and it passes the same
scene laid out soundly. Usage: check_test.py CHECK_PY"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib


BASE = (200, 220, 240)


def png(path, w=540, h=960, fills=()):
    """A flat picture in BASE with rects (x, y, w, h, colour) painted over it in order."""
    rows = [bytearray(bytes(BASE) * w) for _ in range(h)]
    for x, y, fw, fh, colour in fills:
        for yy in range(y, y + fh):
            rows[yy][x * 3:(x + fw) * 3] = bytes(colour) * fw
    body = zlib.compress(b"".join(b"\x00" + bytes(r) for r in rows))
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


def label(path, text, block, clip=(0, 0, 540, 960), size=22, color=(0, 0, 0, 1)):
    return {"path": path, "kind": "text", "text": text, "sprite": "", "rect": block, "block": block,
            "clip": list(clip), "box": block, "color": list(color), "cover": 0, "size": size}


def sound():
    return [
        image("Canvas/Card", [100, 100, 140, 160], frame=[110, 110, 120, 140], hit=True, control=True),
        label("Canvas/Card/Value", "+10%", [150, 230, 40, 20]),
        image("Canvas/Buy", [300, 100, 100, 60], frame=[306, 106, 88, 48], hit=True, control=True),
        label("Canvas/Buy/Text", "升级", [320, 115, 40, 24]),
    ]


WHITE = (1, 1, 1, 1)
DARK = (0.16, 0.12, 0.25, 1)


def outlined(e, width=1.5, colour=DARK):
    e.update(outline=list(colour), outlineWidth=width)


def readability_cases():
    """(name, change of the sound scene, what the check must say or None, painted rects)."""
    hint = lambda **kw: lambda e: e.append(label("Canvas/Hint", "看这里", [20, 400, 80, 24], **kw))
    # A glyph box of 80 x 24 at (20, 400) on the flat picture; a dark plate under it in some cases.
    plate = [(10, 390, 100, 44, (40, 30, 60))]
    # A quarter of the box painted in the label's own colour, as glyphs would be.
    ink = [(20, 400, 80, 24, (60, 40, 20))] + [(20 + 8 * i, 400, 5, 24, (255, 255, 255)) for i in range(10)]
    return [
        ("a small label", hint(size=16), "is 16 units, under 20"),
        ("a label of 20 units", hint(size=20), None),
        ("a timer shrunk below the least size", lambda e: e[1].update(size=19), "is 19 units, under 20"),
        ("a pale label on a pale picture", hint(color=(0.85, 0.9, 0.97, 1)), "has contrast"),
        ("green on beige", hint(color=(0, 1, 0, 1)), "has contrast 1.03:1", [(10, 390, 100, 44, (237, 222, 193))]),
        ("a white label on the flat picture", hint(color=WHITE), "has contrast 1.4"),
        ("a white label on a dark plate", hint(color=WHITE), None, plate),
        ("a white label with glyphs drawn on a brown plate", hint(color=WHITE), None, ink),
        ("a white label with a dark outline", lambda e: (hint(color=WHITE)(e), outlined(e[-1])), None),
        ("a gold label outlined on a plate of its outline's colour",
         lambda e: (hint(color=(1, 0.86, 0.3, 1))(e), outlined(e[-1])), None, [(10, 390, 100, 44, (41, 31, 64))]),
        ("a dark label outlined on a plate of its outline's colour",
         lambda e: (hint(color=(0.2, 0.16, 0.3, 1))(e), outlined(e[-1])), "has contrast", [(10, 390, 100, 44, (41, 31, 64))]),
        ("an outline thinner than a unit", lambda e: (hint(color=WHITE)(e), outlined(e[-1], 0.5)), "has contrast"),
        ("a faded outline", lambda e: (hint(color=WHITE)(e), outlined(e[-1], 1.5, (0.16, 0.12, 0.25, 0.5))),
         "has contrast"),
        # Grey (110, 110, 110) on BASE is about 4.2:1: enough from 24 units on, not below.
        ("a large grey label", hint(color=(110 / 255, 110 / 255, 110 / 255, 1), size=24), None),
        ("a small grey label", hint(color=(110 / 255, 110 / 255, 110 / 255, 1), size=22), "under 4.5:1"),
        ("a half transparent dark label", hint(color=(0, 0, 0, 0.5), size=22), "under 4.5:1"),
        ("a pale label with a thin dark line through its box", hint(color=(0.85, 0.9, 0.97, 1)), "has contrast 1.00",
         [(20, 410, 80, 2, (20, 20, 20))]),
        ("a small label scrolled mostly out of view", hint(size=12, clip=(0, 0, 540, 404)), None),
        ("a label under a panel's veil",
         lambda e: (hint(size=12)(e), e.append(image("Canvas/Veil", [0, 0, 540, 960]))), None),
    ]


def icon(path, rect, sprite="marker_up"):
    e = image(path, rect)
    e["sprite"] = sprite
    e["cover"] = 0.7
    return e


def icon_cases():
    marker = lambda e: e.insert(2, icon("Canvas/Card/Marker", [200, 90, 40, 40]))
    return [
        ("a marker on its card", marker, None),
        ("a marker half under a wall drawn later",
         lambda e: (marker(e), e.insert(3, image("Canvas/Wall", [220, 0, 100, 200]))), "50% hidden by Canvas/Wall"),
        ("a marker under the pillar of a hollow frame",
         lambda e: (marker(e), e.insert(3, dict(image("Canvas/Frame", [150, 40, 80, 200]), cover=0.1, hollow=True,
                                                 frame=[150, 40, 64, 200]))), "hidden by Canvas/Frame"),
        ("a marker in the hole of a hollow frame",
         lambda e: (marker(e), e.insert(3, dict(image("Canvas/Frame", [150, 40, 100, 200]), cover=0.1, hollow=True,
                                                 frame=[160, 40, 88, 200]))), None),
        ("a marker wholly under a card drawn later",
         lambda e: (marker(e), e.insert(3, image("Canvas/Other", [190, 80, 60, 60]))), None),
        ("a marker half under a panel, behind a modal veil",
         lambda e: (marker(e), e.append(dict(image("Canvas/Veil", [0, 0, 540, 960]), cover=0.55)),
                    e.append(image("Canvas/Veil/Body", [220, 0, 100, 200]))), None),
        ("a marker cut by a mask while its card is whole",
         lambda e: (marker(e), e[2].update(rect=[200, 90, 40, 20])), "hidden by a mask"),
        ("an icon cut at the edge of a view it scrolls in, on nothing drawn",
         lambda e: (e.insert(0, image("Canvas", [0, 0, 540, 960])),
                    e.append(dict(icon("Canvas/View/Lock", [300, 940, 40, 40], "lock"), rect=[300, 940, 40, 20]))), None),
        ("a marker scrolled half out with its card",
         lambda e: (marker(e), e[2].update(rect=[200, 90, 40, 20]), e[0].update(rect=[100, 100, 140, 10])), None),
        ("a scroll arrow over the marker",
         lambda e: (marker(e), e.append(image("Canvas/Arrows/Up", [225, 100, 34, 40], hit=True, control=True))),
         "and the control Canvas/Arrows/Up overlap"),
        ("a coin over a label", lambda e: e.append(icon("Canvas/Card/Coin", [140, 225, 30, 30], "coin")),
         "lies over the label Canvas/Card/Value"),
        ("a coin beside a label", lambda e: e.append(icon("Canvas/Card/Coin", [118, 225, 30, 30], "coin")), None),
        ("a big picture is no icon", lambda e: e.append(icon("Canvas/Card/Coin", [110, 150, 96, 96], "coin")), None),
        ("a count on its own badge",
         lambda e: (e.append(icon("Canvas/Buy/Badge", [361, 108, 30, 30], "badge")),
                    e.append(label("Canvas/Buy/Badge/Count", "3", [369, 112, 14, 20]))), None),
        ("a pickup's badge over a control",
         lambda e: e.append(icon("Canvas/DroneBox/MoveDroneBox/Video", [370, 90, 30, 30], "video")), None),
        ("two labels run into each other",
         lambda e: e.append(label("Canvas/Countdown", "4.3", [170, 235, 40, 20])), "overlap by"),
        ("a label over a control under a video's veil",
         lambda e: (e.append(dict(image("(overlay)", [0, 0, 540, 960]), cover=0.8)),
                    e.append(label("(overlay)", "看完视频", [310, 120, 60, 24]))), None),
        ("a booster's note popping up over the tower",
         lambda e: e.append(icon("Canvas/UIBoosterInfoPanel/Icon", [320, 110, 40, 40], "boost_speed")), None),
        ("a coin flying off the icon it left",
         lambda e: (marker(e), e.append(dict(image("Canvas/DeliveryFly/Coin", [220, 90, 40, 40]), cover=0.8))), None),
        ("a pickup flying over a control",
         lambda e: e.append(image("Canvas/DroneBox/MoveDroneBox", [370, 90, 60, 40], hit=True, control=True)), None),
    ]


def run(check, elements, tmp, fills=()):
    p, j = os.path.join(tmp, "s.png"), os.path.join(tmp, "s.json")
    png(p, fills=fills)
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
        cases += readability_cases() + icon_cases()
        for case in cases:
            name, change, says = case[:3]
            fills = case[3] if len(case) > 3 else ()
            e = sound()
            change(e)
            code, out = run(check, e, tmp, fills)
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
