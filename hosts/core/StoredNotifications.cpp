/*
 * Keeps the inherited list of scheduled notifications as one JSON array in the store and reads it
 * back when a new scheduler is built. Schedule and CancelAll let the base class change the list
 * and only mark it dirty. Flush does the writing, so several changes between two flushes cost one
 * write, and the destructor flushes whatever is left.
 */
#include "hosts/core/StoredNotifications.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Store.h"

namespace host {

using nlohmann::json;

StoredNotifications::StoredNotifications(std::shared_ptr<engine::Store> store) : store_(std::move(store)) {
    const std::string text = store_->GetString(kKey);
    if (text.empty()) return;
    try {
        for (const json& j : json::parse(text)) {
            engine::LocalNotification n;
            n.id = j.at("id").get<int>();
            n.title = j.at("title").get<std::string>();
            n.text = j.at("text").get<std::string>();
            n.delaySeconds = j.at("delaySeconds").get<double>();
            auto fire = engine::DateTime::ParseIso8601(j.at("fireTime").get<std::string>());
            // A time that does not parse leaves the default fireTime and the entry is still kept,
            // while a missing field throws and ends the whole read.
            if (fire) n.fireTime = *fire;
            n.smallIcon = j.at("smallIcon").get<std::string>();
            const json& c = j.at("smallIconColor");
            n.smallIconColor = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>()};
            scheduled.push_back(std::move(n));
        }
    } catch (const json::exception&) {
        // Entries read before the bad one are dropped too, so the schedule loads whole or not at
        // all. The list is not marked dirty, so the old text stays in the store until a later
        // change is flushed.
        scheduled.clear();
        engine::Log::Warning("The stored notification schedule is unreadable; starting without one");
    }
}

StoredNotifications::~StoredNotifications() { Flush(); }

void StoredNotifications::Schedule(const engine::LocalNotification& n) {
    NotificationScheduler::Schedule(n);
    dirty_ = true;
}

void StoredNotifications::CancelAll() {
    // With nothing scheduled the list stays as it was, and no write is caused.
    if (scheduled.empty()) return;
    NotificationScheduler::CancelAll();
    dirty_ = true;
}

void StoredNotifications::Flush() {
    if (!dirty_) return;
    dirty_ = false;
    Write();
}

// An empty schedule leaves no key: a new game writes nothing before its first floor.
void StoredNotifications::Write() {
    if (scheduled.empty()) {
        if (store_->HasKey(kKey)) store_->DeleteKey(kKey);
        return;
    }
    json out = json::array();
    for (const engine::LocalNotification& n : scheduled) {
        const engine::Color& c = n.smallIconColor;
        out.push_back({{"id", n.id},
                       {"title", n.title},
                       {"text", n.text},
                       {"delaySeconds", n.delaySeconds},
                       {"fireTime", n.fireTime.ToIso8601()},
                       {"smallIcon", n.smallIcon},
                       {"smallIconColor", {c.r, c.g, c.b, c.a}}});
    }
    store_->SetString(kKey, out.dump());
}

}  // namespace host
