#!/usr/bin/env python3
"""Checks a screenshot of the desktop host against the layout it drew.

Usage: check.py PNG LAYOUT [--floors N] [--expect-text TEXT] [--name NAME] [--layout-only]

Reads the PNG with the standard library only (zlib) and the layout file the game wrote
(the pixel rect of every element it drew, in drawing order). It checks properties a
player would notice, not exact pixels:
  - the picture has the canvas size and is not blank;
  - every Chinese label that nothing drew over has pixels of its own colour inside its
    rect and stands out from what is behind it;
  - with --floors N: at least N open floors are in view and no two of them look alike;
  - with --expect-text TEXT: a label with that text is among the checked ones.
  - the layout (always): no label's glyphs run out of the frame it sits on (the nearest
    nine-slice frame above it, inside its painted border) or are cut by a mask while
    that frame is whole; no two controls a tap can reach overlap; no label lies over a
    control that is not its own; nothing catches the taps meant for a floating reward
    (an element tagged FloatingReward, such as a pickup: it asks for a tap on its own, so
    a panel's backdrop drawn over it is a fault). --layout-only checks only this and the
    picture's size.
Exits 1 with one line per problem.
"""
import json
import re
import struct
import sys
import zlib

FLOOR = re.compile(r"^(.*/Floor\d+)(/|$)")
CJK = re.compile(r"[\u2e80-\u9fff\uac00-\ud7af\uff00-\uffef]")


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, width, height, ctype = 8, b"", 0, 0, 0
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError("only 8-bit RGB(A) PNGs are read here")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if f else 0):  # rows without a filter are as they are
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    pixels = [list(zip(r[0::bpp], r[1::bpp], r[2::bpp])) for r in rows]
    return width, height, pixels


def clip(rect, w, h):
    x0, y0 = max(0, int(rect[0])), max(0, int(rect[1]))
    x1, y1 = min(w, int(rect[0] + rect[2] + 0.999)), min(h, int(rect[1] + rect[3] + 0.999))
    return x0, y0, x1, y1


def overlap(a, b):
    """Share of rect a that rect b covers."""
    ow = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
    oh = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    return max(0, ow) * max(0, oh) / max(1e-6, a[2] * a[3])


def dist(p, q):
    return sum((p[i] - q[i]) ** 2 for i in range(3)) ** 0.5 / 255.0


def inside(a, b, slack):
    return (a[0] >= b[0] - slack and a[1] >= b[1] - slack and a[0] + a[2] <= b[0] + b[2] + slack
            and a[1] + a[3] <= b[1] + b[3] + slack)


def meet(a, b):
    """The overlap of two rects, or None."""
    x0, y0 = max(a[0], b[0]), max(a[1], b[1])
    x1, y1 = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (x0, y0, x1 - x0, y1 - y0) if x1 > x0 and y1 > y0 else None


def under(path, top):
    return path == top or path.startswith(top + "/")


def reachable_controls(elements):
    """The topmost thing that takes the pointer at a point, and the controls a tap can
    reach: the last thing that takes the pointer at their centre is the control or
    something of its own."""
    hits = [e for e in elements if e.get("hit") and e["kind"] == "image" and e["rect"][2] > 0 and e["rect"][3] > 0]

    def top_hit(x, y):
        for e in reversed(hits):
            r = e["rect"]
            if r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]:
                return e
        return None

    controls = []
    for e in hits:
        if not e.get("control") or e["color"][3] < 0.05:
            continue
        r = e["rect"]
        t = top_hit(r[0] + r[2] / 2, r[1] + r[3] / 2)
        if t is not None and under(t["path"], e["path"]) and not any(under(e["path"], c["path"]) for c in controls):
            controls.append(e)
    return top_hit, controls


def veiled(elements, below, above, rect):
    """Whether something opaque enough was drawn between two elements over rect (a host's
    video overlay over the game, a dark backdrop over the scene)."""
    return any(e["cover"] >= 0.5 and e["kind"] == "image" and overlap(rect, e["rect"]) > 0.9
               for e in elements[below + 1:above])


# Pickups cross the screen and a booster's note pops up over the tower for a moment, by
# design; what they pass over for a moment is no fault.
MOVING = re.compile(r"^Canvas/(DroneBox|BoxWings|UIBoosterInfoPanel)(/|$)")


def moving(e):
    return bool(MOVING.search(e["path"]))


def layout_faults(elements, w, h, scale):
    """Labels out of their frames, overlapping controls, labels over others' controls."""
    faults = []
    screen = (0, 0, w, h)
    slack = 1.5 * scale
    drawn = {}  # path -> the last image it drew
    for e in elements:
        if e["kind"] == "image" and e["path"] != "(overlay)":
            drawn[e["path"]] = e

    def frame_of(path):
        # The label's own object first: a label drawn on its own plaque.
        parts = path.split("/")
        for n in range(len(parts), 0, -1):
            f = drawn.get("/".join(parts[:n]))
            if f is not None and "frame" in f:
                return f
        return None

    top_hit, controls = reachable_controls(elements)

    for i, e in enumerate(elements):
        if e["kind"] != "text" or "block" not in e or e["color"][3] < 0.3:
            continue
        block, clip = e["block"], e["clip"]
        if block[2] <= 0 or not meet(block, clip) or not meet(block, screen):
            continue  # scrolled out of view or off the canvas
        for c in controls:
            if under(e["path"], c["path"]) or elements.index(c) > i:
                continue
            m = meet(block, c["rect"])
            if (m and m[2] > slack * 2 and m[3] > slack * 2 and top_hit(m[0] + m[2] / 2, m[1] + m[3] / 2) is c
                    and not veiled(elements, elements.index(c), i, m)):
                faults.append(f"label {e['path']} ({e['text']!r}) lies over the control {c['path']}")
        f = frame_of(e["path"])
        if f is None:
            continue
        frame = f["frame"]
        # A frame the mask leaves whole while it cuts the label: the mask is between them
        # (a mask that cuts the frame too is a scrolled view).
        frame_whole = inside(f["full"], f["rect"], slack)
        if not inside(block, frame, slack):
            faults.append(f"label {e['path']} ({e['text']!r}) runs out of its frame {f['path']}: "
                          f"glyphs {[round(v) for v in block]}, frame {[round(v) for v in frame]}")
        elif frame_whole and not inside(block, clip, slack):
            faults.append(f"label {e['path']} ({e['text']!r}) is cut by a mask: glyphs {[round(v) for v in block]}, "
                          f"mask {[round(v) for v in clip]}")
    for a in range(len(controls)):
        for b in range(a + 1, len(controls)):
            if moving(controls[a]) or moving(controls[b]):
                continue
            m = meet(controls[a]["rect"], controls[b]["rect"])
            if m and m[2] > slack * 2 and m[3] > slack * 2:
                faults.append(f"controls {controls[a]['path']} and {controls[b]['path']} overlap by "
                              f"{round(m[2])}x{round(m[3])} px")
    return faults


# ---- readability: contrast and size of every label a player reads ----

MIN_SIZE = 20  # canvas units: about 14 CSS pixels on a 390-pixel-wide phone
LARGE = 24  # from this size on, 3:1 is enough; below it 4.5:1


def luminance(c):
    """Relative luminance of an sRGB colour given in 0..255."""
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2])


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def label_size(e, scale):
    """The em size a label was drawn at, in canvas units."""
    if "size" in e:
        return e["size"]
    # Older layouts: one line's block is 1.2 em high.
    return e["block"][3] / scale / 1.2 if "\n" not in e["text"] else None


def readable_labels(elements, w, h, ignore=()):
    """Labels a player reads now: with text, opaque enough, mostly in view, and with
    nothing drawn over them (a panel's veil makes what is under it background) but the
    elements to ignore."""
    out = []
    for i, e in enumerate(elements):
        if e["kind"] != "text" or "block" not in e or not e["text"].strip() or e["color"][3] < 0.5:
            continue
        block = e["block"]
        seen = meet(meet(block, e["clip"]) or (0, 0, 0, 0), (0, 0, w, h))
        if block[2] <= 0 or block[3] <= 0 or not seen or seen[2] * seen[3] < 0.5 * block[2] * block[3]:
            continue
        if any(later["kind"] == "image" and later.get("cover", 0) > 0.3 and overlap(seen, later["rect"]) > 0.15
               and j not in ignore for j, later in enumerate(elements[i + 1:], i + 1)):
            continue
        out.append((i, e, seen))
    return out


def background_under(px, rect, fill, outline):
    """The colour under a label's glyphs: of the pixels in its glyph box, those that are
    neither the fill nor the outline, taken at the median of their contrast to the fill
    (anti-aliased edges are a minority). None when the box shows nothing but the fill."""
    x0, y0, x1, y1 = int(rect[0]), int(rect[1]), int(rect[0] + rect[2]), int(rect[1] + rect[3])
    pixels = [px[y][x] for y in range(y0, y1) for x in range(x0, x1)]
    unlike_fill = [p for p in pixels if dist(p, fill) >= 0.15]
    rest = [p for p in unlike_fill if outline is None or dist(p, outline) >= 0.15]
    if len(rest) < 0.15 * len(pixels):
        # Glyphs on a plate of their outline's colour, or on their own colour.
        return outline if len(unlike_fill) >= 0.15 * len(pixels) else None
    rest.sort(key=lambda p: contrast(p, fill))
    return rest[len(rest) // 2]


def readability_faults(elements, px, w, h, scale):
    """Labels smaller than MIN_SIZE, and labels whose fill stands out from what is under
    its glyphs (or from its own outline, which lies between them) by less than 4.5:1
    (3:1 from LARGE units on)."""
    faults = []
    for i, e, seen in readable_labels(elements, w, h):
        size = label_size(e, scale)
        name = f"label {e['path']} ({e['text']!r})"
        if size is not None and size < MIN_SIZE - 0.5:
            faults.append(f"{name} is {size:.0f} units, under {MIN_SIZE}")
        if seen[2] < 3 or seen[3] < 3:
            continue
        a = e["color"][3]
        fill = tuple(c * 255 for c in e["color"][:3])
        rim = e.get("outline")
        outline = tuple(c * 255 for c in rim[:3]) if rim and rim[3] >= 0.9 and e.get("outlineWidth", 0) >= 1 else None
        behind = background_under(px, seen, fill, outline)
        if behind is None:
            ratio = 1.0  # the glyphs are the colour of what is under them
        else:
            shown = tuple(a * f + (1 - a) * b for f, b in zip(fill, behind))
            ratio = contrast(shown, behind)
            if outline is not None:
                ratio = max(ratio, contrast(shown, outline))
        wanted = 3.0 if size is not None and size >= LARGE - 0.5 else 4.5
        if ratio < wanted:
            under_it = "its own colour" if behind is None else tuple(round(c) for c in behind)
            faults.append(f"{name} has contrast {ratio:.2f}:1, under {wanted}:1 (fill "
                          f"{tuple(round(c) for c in fill)}, behind it {under_it})")
    return faults


# ---- icons and markers against what else is drawn ----

ICONS = re.compile(r"^(marker|badge|video|star|coin|lock|clock|tick|gem|boost_)")
FLIGHTS = re.compile(r"(^|/)(RewardFly|DeliveryFly|Gem|Sparkle)(/|$)")


def icons_of(elements, scale):
    """Small pictures that carry meaning (markers, badges, coins, locks) and are not
    controls themselves, nor a flight on its way."""
    out = []
    for i, e in enumerate(elements):
        r = e.get("full", e["rect"])
        if (e["kind"] != "image" or not ICONS.search(e["sprite"]) or e.get("control") or e["color"][3] < 0.5
                or r[2] <= 0 or r[3] <= 0 or max(abs(r[2]), abs(r[3])) > 72 * scale
                or FLIGHTS.search(e["path"]) or moving(e)):
            continue
        out.append((i, e))
    return out


def icon_faults(elements, w, h, scale):
    """Icons half hidden by something drawn later (a wall over a marker) or cut by a mask
    while what they sit on is whole, icons over controls that are not their own, and
    icons over labels that are not their own."""
    faults = []
    slack = 1.5 * scale
    screen = (0, 0, w, h)
    images = {e["path"]: e for e in elements if e["kind"] == "image"}
    _, controls = reachable_controls(elements)
    icons = icons_of(elements, scale)
    # The labels an icon could hide: it does not count as drawn over them itself.
    labels = [(j, e) for j, e, _ in readable_labels(elements, w, h, {i for i, _ in icons})]

    def owner_whole(path):
        # Whether what the icon sits on is whole; with nothing drawn under it, a mask that
        # cuts it is a view it scrolls in.
        # (A backdrop the size of the screen is no card.)
        parts = path.split("/")
        for n in range(len(parts) - 1, 0, -1):
            o = images.get("/".join(parts[:n]))
            if o is not None and overlap(screen, o.get("full", o["rect"])) < 0.9:
                return inside(o.get("full", o["rect"]), o["rect"], slack)
        return False

    for i, e in icons:
        full = e["full"]
        box = (min(full[0], full[0] + full[2]), min(full[1], full[1] + full[3]), abs(full[2]), abs(full[3]))
        if not meet(box, screen) or not meet(box, e["rect"]):
            continue
        later = elements[i + 1:]
        # Under a modal veil the whole scene is background.
        if any(l["kind"] == "image" and l.get("cover", 0) > 0.3 and overlap(screen, l["rect"]) > 0.9 for l in later):
            continue
        # What hides it: solid pictures, and the rings of hollow ones (a floor's pillars).
        walls = [l for l in later if l["kind"] == "image" and not under(l["path"], e["path"])
                 and (l.get("cover", 0) >= 0.6 or l.get("hollow")) and not FLIGHTS.search(l["path"])]
        cut_by_mask = owner_whole(e["path"])
        hidden, by, n = 0, set(), 8
        for gy in range(n):
            for gx in range(n):
                x = box[0] + box[2] * (gx + 0.5) / n
                y = box[1] + box[3] * (gy + 0.5) / n
                r = e["rect"]
                if not (r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]):
                    if cut_by_mask:
                        hidden += 1
                        by.add("a mask")
                    continue
                for l in walls:
                    lr, hole = l["rect"], l.get("frame") if l.get("hollow") else None
                    if (lr[0] <= x < lr[0] + lr[2] and lr[1] <= y < lr[1] + lr[3]
                            and not (hole and hole[0] <= x < hole[0] + hole[2] and hole[1] <= y < hole[1] + hole[3])):
                        hidden += 1
                        by.add(l["path"])
                        break
        share = hidden / (n * n)
        if 0.1 < share < 0.9:
            faults.append(f"icon {e['path']} ({e['sprite']}) is {share:.0%} hidden by {', '.join(sorted(by))}")
        seen = meet(box, e["rect"])
        for c in controls:
            if under(e["path"], c["path"]) or under(c["path"], e["path"]) or moving(c):
                continue
            m = meet(seen, c["rect"])
            if m and m[2] > slack * 2 and m[3] > slack * 2:
                faults.append(f"icon {e['path']} ({e['sprite']}) and the control {c['path']} overlap by "
                              f"{round(m[2])}x{round(m[3])} px")
        for j, l in labels:
            if under(l["path"], e["path"]) or under(e["path"], l["path"]):
                continue
            m = meet(seen, l["block"])
            if m and m[2] > slack * 2 and m[3] > slack * 2:
                faults.append(f"icon {e['path']} ({e['sprite']}) lies over the label {l['path']} ({l['text']!r})")
    return faults


def label_overlap_faults(elements, w, h, scale):
    """Two labels whose glyphs run into each other."""
    faults = []
    slack = 1.5 * scale
    labels = readable_labels(elements, w, h)
    for a in range(len(labels)):
        for b in range(a + 1, len(labels)):
            ea, eb = labels[a][1], labels[b][1]
            m = meet(labels[a][2], labels[b][2])
            if m and m[2] > slack * 2 and m[3] > slack * 2:
                faults.append(f"labels {ea['path']} ({ea['text']!r}) and {eb['path']} ({eb['text']!r}) overlap by "
                              f"{round(m[2])}x{round(m[3])} px")
    return faults


FLOATING_REWARD = "FloatingReward"


def covered_floating_rewards(elements, w, h):
    """Floating rewards (tagged FloatingReward) whose taps something else catches: the
    topmost element that takes the pointer at the reward's centre is not of its own."""
    faults = []
    screen = (0, 0, w, h)
    hits = [e for e in elements if e.get("hit") and e["kind"] == "image" and e["rect"][2] > 0 and e["rect"][3] > 0]
    for e in hits:
        if e.get("tag") != FLOATING_REWARD or e["color"][3] < 0.05:
            continue
        r = e["rect"]
        x, y = r[0] + r[2] / 2, r[1] + r[3] / 2
        top = None
        for t in reversed(hits):
            q = t["rect"]
            if q[0] <= x < q[0] + q[2] and q[1] <= y < q[1] + q[3]:
                top = t
                break
        if top is None or under(top["path"], e["path"]):
            continue
        what = "a backdrop" if overlap(screen, top["rect"]) > 0.9 else "an element"
        faults.append(f"floating reward {e['path']} lies under {what} that catches its taps: {top['path']}")
    return faults


def main(argv):
    args = argv[1:]
    floors_wanted, name = 0, args[0]
    if "--floors" in args:
        floors_wanted = int(args[args.index("--floors") + 1])
    expect_text = args[args.index("--expect-text") + 1] if "--expect-text" in args else None
    if "--name" in args:
        name = args[args.index("--name") + 1]
    layout_only = "--layout-only" in args
    w, h, px = read_png(args[0])
    layout = json.load(open(args[1], encoding="utf-8"))
    problems = []

    if (w, h) != (layout["width"], layout["height"]) or w * 960 != h * 540 or (w != 540 and not layout_only):
        problems.append(f"picture is {w}x{h}, the canvas 540x960")
    scale = layout.get("scale", 1)
    problems += layout_faults(layout["elements"], w, h, scale)
    problems += covered_floating_rewards(layout["elements"], w, h)
    problems += icon_faults(layout["elements"], w, h, scale)
    problems += label_overlap_faults(layout["elements"], w, h, scale)
    problems += readability_faults(layout["elements"], px, w, h, scale)
    if layout_only:
        for p in problems:
            print(f"{name}: {p}")
        if not problems:
            print(f"{name}: layout ok")
        return 1 if problems else 0
    colours = {px[y][x] for y in range(0, h, 4) for x in range(0, w, 4)}
    if len(colours) < 200:
        problems.append(f"picture looks blank: only {len(colours)} colours")

    elements = layout["elements"]
    checked, passed = 0, []
    for i, e in enumerate(elements):
        if e["kind"] != "text" or not CJK.search(e["text"]) or e["color"][3] < 0.6:
            continue
        r = e["rect"]
        if r[2] < 4 or r[3] < 4:
            continue
        # Skip labels that something drew over: their pixels are not only theirs.
        # (A hollow frame or a faint glow does not count; a half-dark veil does.)
        if any(overlap(r, later["rect"]) > 0.15 and later.get("cover", 0) > 0.3 for later in elements[i + 1:]):
            continue
        x0, y0, x1, y1 = clip(r, w, h)
        if x1 - x0 < 4 or y1 - y0 < 4:
            continue
        # What is behind the label: the ring just outside its rect.
        ring = [px[y][x] for y in (max(0, y0 - 3), min(h - 1, y1 + 2)) for x in range(x0, x1)]
        ring += [px[y][x] for x in (max(0, x0 - 3), min(w - 1, x1 + 2)) for y in range(y0, y1)]
        ring.sort(key=lambda p: sum(p))
        behind = ring[len(ring) // 2]
        # Glyph cores show the label's colour, blended by its alpha over what is behind.
        a = e["color"][3]
        colour = tuple(round(a * c * 255 + (1 - a) * b) for c, b in zip(e["color"][:3], behind))
        inside = [px[y][x] for y in range(y0, y1) for x in range(x0, x1)]
        ink = sum(1 for p in inside if dist(p, colour) < 0.12)
        checked += 1
        passed.append(e["text"])
        share = ink / len(inside)
        if share < 0.03:
            problems.append(f"label {e['path']} ({e['text']!r}) drew no glyphs in its rect: {share:.1%} of its colour")
        elif share > 0.9:
            problems.append(f"label {e['path']} ({e['text']!r}) is a solid block, not glyphs")
        elif dist(colour, behind) < 0.25:
            problems.append(f"label {e['path']} ({e['text']!r}) hardly stands out: colour {colour}, behind it {behind}")
    if expect_text is not None and expect_text not in passed:
        problems.append(f"no visible label {expect_text!r}")
    if checked < 3:
        problems.append(f"only {checked} Chinese labels could be checked; expected at least 3")

    if floors_wanted:
        # Each floor: the union of what its subtree drew, and whether its cover showed.
        floors = {}
        for i, e in enumerate(elements):
            m = FLOOR.search(e["path"])
            if not m or e["rect"][2] <= 0 or e["rect"][3] <= 0:
                continue
            f = floors.setdefault(m.group(1), {"box": None, "covered": False, "last": i})
            x, y, rw, rh = e["rect"]
            b = f["box"] or [x, y, x + rw, y + rh]
            f["box"] = [min(b[0], x), min(b[1], y), max(b[2], x + rw), max(b[3], y + rh)]
            f["covered"] = f["covered"] or "/Cover" in e["path"][len(m.group(1)):]
            f["last"] = i
        cols, rows_ = 48, 16

        def sample(path, f):
            # Grid points of the floor that nothing outside it drew over later.
            x0, y0, x1, y1 = f["box"]
            later = [e["rect"] for e in elements[f["last"] + 1:] if not e["path"].startswith(path + "/")]
            pts = []
            for j in range(rows_):
                for i in range(cols):
                    x = x0 + (x1 - x0) * (i * 2 + 1) / (cols * 2)
                    y = y0 + (y1 - y0) * (j * 2 + 1) / (rows_ * 2)
                    hidden = any(r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3] for r in later)
                    inside = 0 <= x < w and 0 <= y < h
                    pts.append(px[int(y)][int(x)] if inside and not hidden else None)
            return pts

        shown = []
        for path, f in sorted(floors.items()):
            if f["covered"]:
                continue
            pts = sample(path, f)
            if sum(p is not None for p in pts) >= len(pts) // 2:
                shown.append((path, pts))
        if len(shown) < floors_wanted:
            problems.append(f"{len(shown)} open floors in view ({[p for p, _ in shown]}), expected {floors_wanted}")
        for a in range(len(shown)):
            for b in range(a + 1, len(shown)):
                both = [(p, q) for p, q in zip(shown[a][1], shown[b][1]) if p is not None and q is not None]
                diff = sum(dist(p, q) for p, q in both) / max(1, len(both))
                if diff < 0.06:
                    problems.append(f"{shown[a][0]} and {shown[b][0]} look alike (mean difference {diff:.3f})")

    for p in problems:
        print(f"{name}: {p}")
    if not problems:
        print(f"{name}: ok ({checked} labels checked)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
