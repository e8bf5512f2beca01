#pragma once
#include <string>
#include <vector>

#include "engine/Store.h"

namespace fixture {

// A store in memory that refuses commits on request and counts the writes made outside a
// transaction: what a save writes must land whole or not at all.
class RefusingStore final : public engine::Store {
public:
    engine::MemoryStore inner;
    bool refuse = false;
    int writesOutside = 0;
    bool HasKey(const std::string& k) const override { return inner.HasKey(k); }
    std::int32_t GetInt(const std::string& k, std::int32_t d = 0) const override { return inner.GetInt(k, d); }
    void SetInt(const std::string& k, std::int32_t v) override { Note(), inner.SetInt(k, v); }
    float GetFloat(const std::string& k, float d = 0) const override { return inner.GetFloat(k, d); }
    void SetFloat(const std::string& k, float v) override { Note(), inner.SetFloat(k, v); }
    std::string GetString(const std::string& k, std::string d = "") const override { return inner.GetString(k, d); }
    void SetString(const std::string& k, const std::string& v) override { Note(), inner.SetString(k, v); }
    void DeleteKey(const std::string& k) override { Note(), inner.DeleteKey(k); }
    void DeleteAll() override { inner.DeleteAll(); }
    std::vector<engine::StoreEntry> Entries() const override { return inner.Entries(); }

protected:
    void OnBegin() override { inner.BeginTransaction(); }
    bool OnCommit() override {
        if (refuse) {
            inner.Rollback();
            return false;
        }
        return inner.Commit();
    }
    void OnRollback() override { inner.Rollback(); }

private:
    void Note() { writesOutside += !InTransaction(); }
};

}  // namespace fixture
