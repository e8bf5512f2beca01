#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace engine {

// Templates that game code loads by name, as from a game's resource folder. The scene
// registers them while it is built; each runtime has its own table.
class Resources {
public:
    // Replaces a template of the same name.
    void Add(Prefab prefab);
    const Prefab* Find(std::string_view name) const;
    // From the current runtime; null when no template has that name.
    static const Prefab* Load(std::string_view name);

private:
    std::map<std::string, Prefab, std::less<>> prefabs_;
};

}  // namespace engine
