// While saves are refused the player sees a short notice; the game plays on, keeps
// trying, and the notice goes with the first save that lands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "scene/GameScene.h"

namespace {

// A store whose commits can be refused, as a full disk refuses them.
class RefusingStore final : public engine::Store {
public:
    bool refuse = false;
    int commits = 0;

    bool HasKey(const std::string& k) const override { return inner_.HasKey(k); }
    std::int32_t GetInt(const std::string& k, std::int32_t d) const override { return inner_.GetInt(k, d); }
    void SetInt(const std::string& k, std::int32_t v) override { inner_.SetInt(k, v); }
    float GetFloat(const std::string& k, float d) const override { return inner_.GetFloat(k, d); }
    void SetFloat(const std::string& k, float v) override { inner_.SetFloat(k, v); }
    std::string GetString(const std::string& k, std::string d) const override { return inner_.GetString(k, d); }
    void SetString(const std::string& k, const std::string& v) override { inner_.SetString(k, v); }
    void DeleteKey(const std::string& k) override { inner_.DeleteKey(k); }
    void DeleteAll() override { inner_.DeleteAll(); }
    std::vector<engine::StoreEntry> Entries() const override { return inner_.Entries(); }

protected:
    void OnBegin() override { inner_.BeginTransaction(); }
    bool OnCommit() override {
        ++commits;
        if (!refuse) return inner_.Commit();
        inner_.Rollback();
        return false;
    }
    void OnRollback() override { inner_.Rollback(); }

private:
    engine::MemoryStore inner_;
};

TEST(SaveFailureNotice, ShownWhileSavesFailRetriedAndGoneWhenOneLands) {
    auto store = std::make_shared<RefusingStore>();
    store->SetString("Save", "100=0=0=1,");
    store->SetString("Products", "0,");
    store->SetString("Workers", "0,");
    store->SetString("Walls", "0,");
    store->SetInt("Lvl", 1);
    engine::Runtime rt;
    rt.SetStore(store);
    scene::BuildGameScene(rt);
    rt.Boot();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) rt.Step(1.f / 60);
    };
    engine::GameObject* notice = rt.scene().Find("Canvas/SaveFailed");
    ASSERT_TRUE(notice);
    frames(2);
    EXPECT_FALSE(notice->activeInHierarchy());

    store->refuse = true;
    Income::I->ChangeCoins(5);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(rt.scene().Find("Canvas/SaveFailed/Text")->GetComponent<engine::Text>()->text, "存档失败，正在重试…");
    EXPECT_EQ(store->GetString("Save", "").substr(0, 4), "100=");

    // No coin change needed: the notice retries on its own, every few seconds of real
    // time. Game time stands still, so no truck pays (and saves) meanwhile.
    rt.time().timeScale = 0;
    const int before = store->commits;
    frames(60 * 11);
    EXPECT_GE(store->commits - before, 2);
    EXPECT_TRUE(notice->activeInHierarchy());

    store->refuse = false;
    frames(60 * 6);
    EXPECT_FALSE(notice->activeInHierarchy());
    const std::string record = store->GetString("Save", "");
    EXPECT_EQ(record.substr(0, record.find('=')), engine::FormatGeneral(GameManager::GM->coins));
}

}  // namespace
