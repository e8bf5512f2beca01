#pragma once
// The game's pictures, drawn in code (see Canvas2D.h), each on first use. Deterministic: every
// build of the library yields the same bytes. Sizes are about twice the size on the
// 540 x 960 canvas, except the backgrounds, which are drawn at canvas size.
//
// Names (pixel sizes):
//   "0" .. "39"            products, longer side 128 (tall, wide and square ones)
//   "worker0".."worker5"   workers 96x144, and "worker0_b".."worker5_b" a second pose
//   "manager" 96x144
//   "wall0".."wall5"       back walls 480x150, opaque, tileable sideways
//   "box", "box_packed" 72x64, "box_lift" 88x84 (box on a pallet)
//   "truck" 320x180 facing right, wheels drawn in; "truck_wheel" 64x64 fits over them:
//       centres at x = 60 and 264, y = 144 of the truck, 56 px across; "truck_wheels_fast"
//       320x180 lies over the whole truck: spinning wheels, dust and speed lines
//   "machine", "machine_b" 160x168 (output chute on the left), "packer", "packer_b" 128x150
//   "conveyor" 128x32 tileable sideways (period 32), "lift" 96x320 tileable upwards
//       (period 80), "storage" 320x220
//   "coin", "gem" 64x64, "drone" 128x96, "winged_box" 224x104,
//   "cloud0" 256x128, "cloud1" 200x112, "cloud2" 280x124
//   "button_green", "button_green_pressed", "button_grey", "button_grey_pressed",
//       "button_blue", "button_orange" 240x96 (9-slice: 24 px corners), "button_round" 96x96
//   "panel" 256x256 (9-slice: 64 px borders, plain centre), "panel_header" 400x80,
//   "bar_back", "bar_fill" 256x40 (9-slice: 20 px ends)
//   "marker_up" 48x48 (a coin with a rising arrow); "scroll_up" 72x72; "ring_back",
//       "ring_fill" 96x96 (hollow rings); "tick", "close", "video", "settings", "sound_on", "sound_off",
//       "music_on", "music_off", "star", "arrow_up" 72x72; "lock" 64x80
//   "boost_speed", "boost_profit", "boost_truck", "boost_time" 96x96; "reload" 72x72; "toggle_on", "toggle_off" 120x64
//   "hand" 96x112 (fingertip at about (32, 8)), "firework" 128x128, "particle" 32x32
//       (white, to be tinted)
//   "sky" 540x960, "ground" 540x160 (tileable sideways), "floor_frame" 500x170 (open
//       centre), "cover" 480x150
#include <cstdint>
#include <map>
#include <string>

#include "engine/Sprite.h"

namespace art {

struct Library {
    std::map<std::string, engine::SpritePtr> sprites;
    engine::SpritePtr Get(const std::string& name) const;  // null if absent
};

// Changes whenever the code that draws the pictures does: each sprite's art-cache hash
// (engine/ArtCache.h) is made of it, its name and its size.
std::uint64_t Revision();

// The library, made once and kept: every sprite knows its size at once and is drawn
// the first time its pixels are read. Later calls return the same library.
const Library& BuildLibrary();

// Draws a fresh library, every sprite at once, on every call.
Library DrawLibrary();

}  // namespace art
