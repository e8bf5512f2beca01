#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace web {

// What the save needs of the page's localStorage: whole items read, written and
// removed. Writing one item is atomic in every browser: it lands whole or the
// old value stays.
class ItemStorage {
public:
    virtual ~ItemStorage() = default;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    // False with a reason when the browser refused (quota full, storage off); the
    // item is then as it was.
    virtual bool Set(const std::string& key, const std::string& value, std::string& error) = 0;
    virtual void Remove(const std::string& key) = 0;
};

// Items in memory with a quota on the total size, as a browser counts it roughly
// (key and value lengths). Tests use it; the page uses BrowserItems.
class MemoryItems final : public ItemStorage {
public:
    explicit MemoryItems(std::size_t quota = static_cast<std::size_t>(-1)) : quota(quota) {}
    std::optional<std::string> Get(const std::string& key) const override;
    bool Set(const std::string& key, const std::string& value, std::string& error) override;
    void Remove(const std::string& key) override;

    std::size_t quota;
    std::map<std::string, std::string> items;
};

}  // namespace web
