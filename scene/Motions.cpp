#include <functional>

#include "engine/Animation.h"
#include "engine/UI.h"
#include "game/progression/Lvl.h"
#include "scene/Parts.h"

namespace scene {

namespace {
using Motion = engine::Animator::Motion;

const Motion kPressed{.scale = 0.92f, .ease = 0.06f};
const Motion kReleased{.scale = 1, .ease = 0.1f};
// The lit level-up arrow beats; an affordable upgrade's marker bobs.
const Motion kPulse{.pulse = 0.09f, .pulseHz = 1.4f};
const Motion kBob{.bob = 4, .bobHz = 1.2f};

void Visit(engine::GameObject* o, const std::function<void(engine::GameObject*)>& f) {
    f(o);
    for (int i = 0; i < o->childCount(); ++i) Visit(o->GetChild(i), f);
}
}  // namespace

void AddMotions(Built& b) {
    // The arrow's and the markers' animators are enabled while they have news to show.
    if (auto* a = b.lvl->lvlUp->gameObject()->GetComponent<engine::Animator>()) {
        a->busy = false;
        a->motions = {{"Pulse", kPulse}, {"Pressed", kPressed}, {"Normal", kPulse}};
        a->entryState = "Pulse";
    }
    Visit(b.canvas, [](engine::GameObject* o) {
        auto* a = o->GetComponent<engine::Animator>();
        if (o->name == "Marker" && a) {
            a->busy = false;
            a->motions = {{"Bob", kBob}};
            a->entryState = "Bob";
            return;
        }
        // Every button sinks a little while held, unless its animator plays a machine's or
        // a worker's states.
        if (!o->GetComponent<engine::Button>() || (a && (!a->controller.empty() || !a->motions.empty()))) return;
        if (!a) a = o->AddComponent<engine::Animator>();
        a->busy = false;
        a->motions = {{"Pressed", kPressed}, {"Normal", kReleased}};
    });
}

}  // namespace scene
