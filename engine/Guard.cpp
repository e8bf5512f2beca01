#include "engine/Guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

namespace {
// The type's name as written in the code ("Boosters::Timer"), not as the linker spells
// it; a class private to one file ("(anonymous namespace)::") by its own name.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string out = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    static constexpr std::string_view kPrivate = "(anonymous namespace)::";
    for (std::size_t at; (at = out.find(kPrivate)) != std::string::npos;) out.erase(at, kPrivate.size());
    return out;
}
}  // namespace

std::string DescribeFault(const char* what, const FaultSite& site) {
    std::string out = what;
    const GameObject* object = site.object;
    if (site.component) {
        out += " of " + TypeName(typeid(*site.component));
        object = site.component->gameObject();
    }
    if (object) out += " on " + (object->Path().empty() ? std::string("(root)") : object->Path());
    return out;
}

void ReportFault(const char* what, const FaultSite& site, const std::exception_ptr& fault) noexcept {
    ++guardedFaults;
    std::string why;
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        why = std::string(": ") + e.what();
    } catch (...) {
    }
    Log::Error(DescribeFault(what, site) + " failed" + why);
}

}  // namespace engine
