#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
class Store;
}  // namespace engine

namespace host {

class Session;

// The whole observable state as one JSON object (see the README for its shape).
nlohmann::json DumpSession(const Session& session);
// Every object by path; a repeated path gets "[k]" behind it for the k-th repeat.
nlohmann::json DumpObjects(engine::Runtime& rt);
nlohmann::json DumpStore(const engine::Store& store);

}  // namespace host
