#pragma once
#include "hosts/web/ItemStorage.h"

namespace web {

// The page's window.localStorage. Texts cross as UTF-8; a store whose access
// throws (storage switched off, a sandboxed frame) reads as empty and refuses
// every write with the browser's reason.
class BrowserItems final : public ItemStorage {
public:
    std::optional<std::string> Get(const std::string& key) const override;
    bool Set(const std::string& key, const std::string& value, std::string& error) override;
    void Remove(const std::string& key) override;
};

}  // namespace web
