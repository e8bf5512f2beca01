/*
 * Checks how top-level objects behave when they are moved under a parent, back out, or among their
 * siblings. Components append their object's name to a shared log on Update, so the log shows both
 * the update order and whether an object was visited twice or missed. The last test aims the same
 * operations at the scene's hidden root and expects the tree to stay as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60;

struct Tally : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back(gameObject()->name); }
};

GameObject* Tallied(Runtime& rt, const char* name, std::vector<std::string>& log, GameObject* parent = nullptr) {
    GameObject* o = rt.scene().Create(name, parent);
    // The log is set before any frame runs, because Update dereferences it without a null check.
    o->AddComponent<Tally>()->log = &log;
    return o;
}

// Compares x and y and leaves z out.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5) << what;
}

}  // namespace

TEST(SceneRoot, ATopLevelObjectMovedUnderAnotherIsUpdatedOnceAFrame) {
    Runtime rt;
    std::vector<std::string> log;
    GameObject* a = Tallied(rt, "A", log);
    GameObject* b = Tallied(rt, "B", log);
    rt.Boot();
    // The move must also take B out of the top-level list; left in both places, it would be
    // updated twice a frame and log "B" twice.
    b->SetParent(a);
    EXPECT_EQ(rt.scene().roots().size(), 1u);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(b->Path(), "A/B");
    // Lookup starts from the top level, so the bare name no longer matches once B sits under A.
    EXPECT_EQ(rt.scene().Find("B"), nullptr);
    EXPECT_EQ(rt.scene().Find("A/B"), b);
    rt.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST(SceneRoot, SetParentNullMakesItTopLevelWithoutFreeingIt) {
    Runtime rt;
    std::vector<std::string> log;
    GameObject* panel = rt.scene().Create("Panel");
    panel->SetLocalPosition({100, 50, 0});
    panel->SetLocalScale({2, 2, 1});
    GameObject* badge = Tallied(rt, "Badge", log, panel);
    badge->SetLocalPosition({10, 0, 0});
    rt.Boot();
    // Badge sits at x = 100 + 2 * 10 = 120 canvas units, which is 1.2 world units; both later
    // moves must keep this.
    const Vec3 world = badge->position();
    Ref<GameObject> ref(badge);
    badge->SetParent(nullptr);
    EXPECT_EQ(badge->parent(), nullptr);
    EXPECT_EQ(rt.scene().Find("Badge"), badge);
    ExpectNear(badge->position(), world, "world position kept");
    // The panel's scale of 2 is folded into the badge's own scale when it leaves, and divided out
    // again when it returns.
    EXPECT_FLOAT_EQ(badge->localScale().x, 2);
    rt.Step(kDt);
    rt.Step(kDt);
    EXPECT_EQ(ref.get(), badge);  // still alive frames later, and still updated
    EXPECT_EQ(log.size(), 2u);
    // Back under the panel, at the same world position.
    badge->SetParent(panel);
    ExpectNear(badge->position(), world, "back under the panel");
    EXPECT_FLOAT_EQ(badge->localScale().x, 1);
    rt.scene().Destroy(badge);
    EXPECT_EQ(ref.get(), badge);  // freed only at the end of the frame
    rt.Step(kDt);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(SceneRoot, TopLevelObjectsTakeSiblingOrderLikeAnyOther) {
    Runtime rt;
    std::vector<std::string> log;
    Tallied(rt, "A", log);
    Tallied(rt, "B", log);
    GameObject* c = Tallied(rt, "C", log);
    rt.Boot();
    c->SetAsFirstSibling();
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    rt.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A", "B"}));
    log.clear();
    c->SetAsLastSibling();
    // The order is A, B, C here, so roots()[0] is A and index 1 puts it between B and C.
    rt.scene().roots()[0]->SetSiblingIndex(1);  // A after B
    rt.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "C"}));
}

TEST(SceneRoot, TheHiddenRootCannotBeFoundMovedOrDestroyed) {
    Runtime rt;
    GameObject* a = rt.scene().Create("A");
    GameObject& root = rt.scene().root();
    EXPECT_EQ(rt.scene().Find(""), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    // Parenting the root under its own descendant would form a cycle, so this call must leave the
    // tree unchanged.
    root.SetParent(a);
    a->SetParent(&root);  // the same as top-level
    rt.scene().Destroy(&root);
    // Destruction waits for the end of a frame, so a step is needed before the checks can show
    // that the root survived.
    rt.Step(kDt);
    EXPECT_EQ(rt.scene().roots().size(), 1u);
    EXPECT_EQ(rt.scene().Find("A"), a);
    EXPECT_EQ(a->Path(), "A");
}
