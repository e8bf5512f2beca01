/*
 * Copies the state of a running session into JSON values without advancing the game. DumpSession
 * gathers the clock, sounds, notifications, SDK record and log itself, and nests the results of
 * DumpStore and DumpObjects. It makes the session's runtime current first, because
 * scene::DumpGameState is not told which runtime to describe.
 */
#include "hosts/core/Dump.h"

#include <map>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Notifications.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "hosts/core/Session.h"
#include "scene/GameScene.h"
#include "sdk/SimulatedSdk.h"

namespace host {

using nlohmann::json;

json DumpObjects(engine::Runtime& rt) {
    json out = json::object();
    std::map<std::string, int> seen;
    rt.scene().ForEach([&](engine::GameObject& o) {
        std::string path = o.Path();
        // The count is kept under the plain path, before the suffix is added: three objects at
        // "A/B" become "A/B", "A/B[1]" and "A/B[2]" in visiting order. Without the suffix a later
        // object would overwrite an earlier one in out.
        int n = seen[path]++;
        if (n > 0) path += "[" + std::to_string(n) + "]";
        json j{{"active", o.activeInHierarchy()}};
        // Written only when false, so a missing key means true; imageEnabled below follows the
        // same rule.
        if (!o.activeSelf()) j["activeSelf"] = false;
        if (auto* t = o.GetComponent<engine::Text>()) {
            j["text"] = t->text;
            j["alpha"] = t->color.a;
        }
        if (auto* img = o.GetComponent<engine::Image>()) {
            j["sprite"] = img->spriteName();
            j["fill"] = img->fillAmount();
            // Shares its key with the text's alpha, so an object with both components reports the
            // image's.
            j["alpha"] = img->color.a;
            if (!img->enabled()) j["imageEnabled"] = false;
        }
        if (auto* b = o.GetComponent<engine::Button>()) j["interactable"] = b->interactable;
        out[path] = std::move(j);
    });
    return out;
}

json DumpStore(const engine::Store& store) {
    json out = json::object();
    for (const engine::StoreEntry& e : store.Entries()) {
        // Each stored type goes through the JSON library's own conversion, so a type added to the
        // variant must be convertible too or this stops compiling.
        std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
    }
    return out;
}

json DumpSession(const Session& session) {
    // Despite the const parameter the call has a side effect: this session's runtime is still the
    // current one after the return.
    auto& s = const_cast<Session&>(session);
    engine::Runtime& rt = s.runtime();
    rt.MakeCurrent();
    const engine::TimeState& t = rt.time();
    // Created as an array so that a session without sounds gives [] and not null; the same goes
    // for the notifications.
    json sounds = json::array();
    for (auto& p : rt.audio().played) sounds.push_back({{"clip", p.clip}, {"volume", p.volume}, {"pitch", p.pitch}, {"frame", p.frame}});
    json notes = json::array();
    for (auto& n : rt.notifications().scheduled)
        notes.push_back({{"id", n.id},
                         {"title", n.title},
                         {"text", n.text},
                         {"delaySeconds", n.delaySeconds},
                         {"fireTime", n.fireTime.ToIso8601()},
                         {"smallIcon", n.smallIcon},
                         {"smallIconColor", {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}}});
    // Before the session has started, "state" is an empty object, so readers find the key either
    // way.
    json j{
        {"frame", t.frameCount},
        {"time", t.time},
        {"unscaledTime", t.unscaledTime},
        {"timeScale", t.timeScale},
        {"clock", rt.clock().NowUtc().ToIso8601()},
        {"targetFrameRate", rt.targetFrameRate},
        {"quitRequested", rt.quitRequested},
        {"state", s.started() ? scene::DumpGameState() : json::object()},
        {"store", DumpStore(s.store())},
        {"sdk", {{"policy", s.options().sdkAuto}, {"channel", s.sdk().activity().channel}, {"calls", s.sdk().activity().CallsJson()}, {"toasts", s.sdk().activity().toasts}, {"pending", s.sdk().activity().pending().size()}}},
        {"sounds", sounds},
        {"notifications", notes},
        {"openedUrls", rt.openedUrls},
        {"log", s.logLines()},
        {"objects", DumpObjects(rt)},
    };
    // Only when there were any: a healthy run's dump does not change.
    if (s.faults() > 0) j["faults"] = s.faults();
    return j;
}

}  // namespace host
