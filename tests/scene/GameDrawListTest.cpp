#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/DrawList.h"
#include "engine/Runtime.h"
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
        if (e.cmdCount == 0) EXPECT_EQ(e.cover, 0) << engine::DrawList::PathOf(e);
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
