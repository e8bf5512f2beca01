#!/usr/bin/env python3
"""The page's icons, its web app manifest, its colours and its baked pictures, made from
the game's own pictures (written by zarvello-bake.js) with Pillow.

Icons: the sky with its sun, the lawn and road of the ground and the storage full of
boxes, at 192 and 512 px with rounded corners, and a maskable 512 px one whose picture
keeps inside the middle 80 % circle that launchers may cut to. The theme and
background colours are the sky's colour at its top, which is also what the page shows
before its first frame (the @SKY@ mark in the shell files given is replaced by it).
The two packs of pictures (art-first.raw, art-rest.raw) are gzipped into the page as
art-first.bin and art-rest.bin, with no time stamp, so the same art gives the same file.
Usage: page_art.py BAKE_DIR OUT_DIR [SHELL_FILE...]
"""
import gzip
import json
import pathlib
import sys

from PIL import Image, ImageDraw

NAME = "Zarvello"
# The short name a launcher shows under the icon; the game has no shorter one.
SHORT_NAME = "Zarvello"
SIZES = (192, 512)


def picture(bake, name):
    w, h = json.loads((bake / "index.json").read_text())[name]
    return Image.frombytes("RGBA", (w, h), (bake / f"{name}.rgba").read_bytes())


def scene(bake, size, motif_share):
    """The icon's picture, full bleed: sky, ground along the bottom, the storage on it."""
    sky = picture(bake, "sky")
    top = sky.crop((0, 0, sky.width, sky.width))  # the square with the sun in it
    img = top.resize((size, size), Image.LANCZOS)
    ground = picture(bake, "ground")
    gh = round(size * 0.26)
    img.alpha_composite(ground.resize((size, gh), Image.LANCZOS), (0, size - gh))
    storage = picture(bake, "storage")
    sw = round(size * motif_share)
    sh = round(sw * storage.height / storage.width)
    # Standing on the lawn, a little into it, centred.
    lawn = size - gh + round(gh * 0.16)
    img.alpha_composite(storage.resize((sw, sh), Image.LANCZOS), ((size - sw) // 2, lawn - sh))
    return img


def rounded(img, radius_share):
    mask = Image.new("L", img.size, 0)
    r = round(img.width * radius_share)
    # Drawn large and shrunk, for a smooth edge.
    big = Image.new("L", (img.width * 4, img.height * 4), 0)
    ImageDraw.Draw(big).rounded_rectangle((0, 0, big.width - 1, big.height - 1), r * 4, fill=255)
    mask = big.resize(img.size, Image.LANCZOS)
    out = img.copy()
    out.putalpha(mask)
    return out


def hex_colour(rgba):
    return "#{:02x}{:02x}{:02x}".format(*rgba[:3])


def main():
    bake, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    sky = hex_colour(picture(bake, "sky").getpixel((0, 0)))

    icons = []
    for size in SIZES:
        name = f"icon-{size}.png"
        rounded(scene(bake, size, 0.72), 0.18).save(out / name, optimize=True)
        icons.append({"src": name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"})
    # The safe zone is a circle of 40 % of the size around the centre: the storage's
    # corners stay inside it.
    scene(bake, 512, 0.52).convert("RGB").save(out / "icon-maskable-512.png", optimize=True)
    icons.append({"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"})

    manifest = {
        "name": NAME,
        "short_name": SHORT_NAME,
        "description": "建一座工厂大楼，让卡车把货物换成金币。",
        "lang": "zh-Hans",
        "start_url": "./",
        "scope": "./",
        "id": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "theme_color": sky,
        "background_color": sky,
        "icons": icons,
    }
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")

    for pack in ("art-first", "art-rest"):
        raw = (bake / f"{pack}.raw").read_bytes()
        (out / f"{pack}.bin").write_bytes(gzip.compress(raw, compresslevel=9, mtime=0))

    for f in sys.argv[3:]:
        src = pathlib.Path(f)
        (out / src.name).write_text(src.read_text(encoding="utf-8").replace("@SKY@", sky), encoding="utf-8")


if __name__ == "__main__":
    main()
