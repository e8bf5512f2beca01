#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Animation.h"
#include "engine/Runtime.h"
#include "render/DrawList.h"
#include "scene/GameScene.h"

// The list a host would submit for a new game's first screen, read without any host.
TEST(GameDrawList, ANewGameDrawsItsHudAndTheChoiceOfProductFromTheScene) {
    engine::Runtime rt;
    scene::BuildGameScene(rt);
    rt.Boot();
    for (int i = 0; i < 30; ++i) rt.Step(1.f / 60);
    engine::DrawListBuilder builder;
    engine::DrawList list;
    builder.Build(rt, engine::DrawTarget{}, list);

    ASSERT_FALSE(list.elements.empty());
    std::set<std::string> texts;
    for (const engine::DrawElement& e : list.elements) {
        ASSERT_NE(e.object, nullptr);
        // Every element names the object that drew it, and that object is on screen.
        EXPECT_EQ(rt.scene().Find(engine::DrawList::PathOf(e)), e.object);
        EXPECT_TRUE(e.object->activeInHierarchy());
        // Only an empty bar (fill amount 0) draws nothing.
        if (e.cmdCount == 0) {
            EXPECT_EQ(e.cover, 0) << engine::DrawList::PathOf(e);
        }
        for (int i = 0; i < e.cmdCount; ++i) {
            const engine::DrawCmd& c = list.cmds[static_cast<std::size_t>(e.firstCmd + i)];
            EXPECT_FALSE(c.clip.Empty());
            EXPECT_FALSE(c.clip.Intersect(list.target.canvasRect()).Empty()) << engine::DrawList::PathOf(e);
        }
        if (const engine::TextRun* t = list.TextOf(e)) texts.insert(t->text);
    }
    EXPECT_TRUE(texts.count("0")) << "the coin counter";
    EXPECT_TRUE(texts.count("选择产品")) << "the choice panel's title";
    EXPECT_GT(list.stats.images, 20);
}

// The scene's effects draw in the looks it registered: sixteen coins (a rim and a face
// each) for a delivery, rockets bursting into rings for a booster. Sparkles, the look of
// an effect without one, never draw more than fourteen dots.
TEST(GameDrawList, TheScenesEffectsDrawTheirOwnLooks) {
    engine::Runtime rt;
    scene::BuildGameScene(rt);
    rt.Boot();
    rt.Step(1.f / 60);
    // Past the welcome, which holds the game's clock.
    ASSERT_TRUE(rt.Press(*rt.scene().Find("Canvas/Tutorial/Step0/Card/Start")));
    struct Case {
        const char* name;
        int frames;        // into the effect, at 60 a second
        std::size_t cmds;  // 0: more than sparkles can draw
    };
    for (const Case& c : {Case{"CoinEffect", 15, 32}, Case{"SparkleProfitValue", 25, 0}}) {
        engine::GameObject* o = rt.scene().FindByName(c.name);
        ASSERT_NE(o, nullptr) << c.name;
        auto* ps = o->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(ps, nullptr) << c.name;
        for (engine::GameObject* up = o; up; up = up->parent()) up->SetActive(true);
        ps->Play();
        for (int i = 0; i < c.frames; ++i) rt.Step(1.f / 60);
        engine::DrawListBuilder builder;
        engine::DrawList list;
        builder.Build(rt, engine::DrawTarget{}, list);
        const engine::DrawElement* drawn = nullptr;
        for (const engine::DrawElement& e : list.elements)
            if (e.object == o) drawn = &e;
        ASSERT_NE(drawn, nullptr) << c.name;
        EXPECT_EQ(drawn->kind, engine::DrawElement::Kind::Particles);
        if (c.cmds) EXPECT_EQ(static_cast<std::size_t>(drawn->cmdCount), c.cmds) << c.name;
        else EXPECT_GT(drawn->cmdCount, 14) << c.name;
        ps->Stop();
    }
}
