/*
 * Stores templates in a name-keyed map and looks them up there, either directly or through the
 * current runtime's table.
 */
#include "engine/Resources.h"

#include "engine/Runtime.h"

namespace engine {

void Resources::Add(Prefab prefab) {
    // Copied before the move below takes the name away.
    std::string key = prefab.name;
    prefabs_[key] = std::move(prefab);
}

const Prefab* Resources::Find(std::string_view name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : &it->second;
}

const Prefab* Resources::Load(std::string_view name) { return Runtime::Current().resources().Find(name); }

}  // namespace engine
