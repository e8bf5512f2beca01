/*
 * Passes each message to the registered sinks in the order they were added, or to stderr when
 * there are none. A single registry, made on first use, holds the sinks with their ids, and its
 * mutex is released before Write calls them.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
};

Registry& Sinks() {
    static Registry registry;
    return registry;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& message) {
    std::vector<std::pair<int, Sink>> sinks;
    {
        // Copied so a sink may log, add or remove sinks without deadlocking.
        std::lock_guard<std::mutex> lock(Sinks().mutex);
        sinks = Sinks().sinks;
    }
    if (sinks.empty()) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
        return;
    }
    // Runs over the copy, so a sink removed meanwhile can still receive this message.
    for (auto& [id, sink] : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
    std::lock_guard<std::mutex> lock(Sinks().mutex);
    // Ids keep counting up, even after ClearSinks, so an old id does not match a later sink.
    int id = Sinks().nextId++;
    Sinks().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard<std::mutex> lock(Sinks().mutex);
    auto& sinks = Sinks().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::ClearSinks() {
    std::lock_guard<std::mutex> lock(Sinks().mutex);
    Sinks().sinks.clear();
}

}  // namespace engine
