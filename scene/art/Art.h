#pragma once
// The game's pictures, drawn in code at start-up (see Canvas2D.h). Deterministic: every
// build of the library yields the same bytes.
#include <map>
#include <string>

#include "engine/Sprite.h"

namespace art {

struct Library {
    std::map<std::string, engine::SpritePtr> sprites;
    engine::SpritePtr Get(const std::string& name) const;  // null if absent
};

// Draws everything once and keeps it; later calls return the same library.
const Library& BuildLibrary();

// Draws a fresh library on every call (BuildLibrary caches the first one).
Library DrawLibrary();

// Lays every sprite of the library on one contact sheet over a checker background and
// writes it as a binary PPM (P6). Returns false if the file cannot be written.
bool WritePpmSheet(const std::string& path);

}  // namespace art
