/*
 * Drives a headless engine Runtime through scripted scenes and checks what components, references,
 * transforms, pointer input and error handling do. The usual path is to build objects, call Boot,
 * then call Step once per frame. Components append their hooks to a journal vector or bump a
 * counter, and the tests compare the result with the exact order or count expected. Objects are
 * set up before Boot when a test needs the first Awake to see finished values, since components
 * added earlier stay silent until then. The fault tests also listen on the process-wide log
 * through a sink, which is taken out again before their assertions.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/UI.h"

using namespace engine;

namespace {

// Writes every hook it receives into a shared journal.
class Journal : public Component {
public:
    // The vector is borrowed, not owned. Several components write to the same one, so the order of
    // calls across objects shows up as the order of entries.
    explicit Journal(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    // One hook gives two entries: true is noted as pause, false as resume. The resume entries
    // after Boot therefore come from a call with false.
    void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { Note("quit"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const std::string& what) { log_->push_back(id_ + ":" + what); }

private:
    std::vector<std::string>* log_;
    std::string id_;
};

constexpr float kDt = 1.f / 60;

}  // namespace

TEST(Scene, LifecycleRunsInFrameOrder) {
    Runtime rt;
    std::vector<std::string> log;
    GameObject* a = rt.scene().Create("A");
    a->AddComponent<Journal>(&log, "a");
    GameObject* b = rt.scene().Create("B", a);
    b->AddComponent<Journal>(&log, "b");
    GameObject* off = rt.scene().Create("Off", a);
    off->AddComponent<Journal>(&log, "off");
    off->SetActive(false);

    rt.Boot();
    // Awake and OnEnable run as a pair for one object before the next object is reached, and
    // resume follows once both are awake. Off was deactivated before Boot, so it has no entry at
    // all, not even awake.
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable", "a:resume", "b:resume"}));
    log.clear();
    rt.Step(kDt);
    // Starts for the whole scene come before the first update, so an Update can rely on another
    // object's Start having run.
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
    log.clear();

    // An object first activated later wakes then, and starts in the next frame.
    off->SetActive(true);
    // SetActive calls both hooks before it returns; only Start waits for a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"off:awake", "off:enable"}));
    log.clear();
    rt.Step(kDt);
    // The late start still comes ahead of a's and b's updates, while off's own update takes its
    // scene place, last after its sibling b.
    EXPECT_EQ(log, (std::vector<std::string>{"off:start", "a:update", "b:update", "off:update"}));
    log.clear();

    // Deactivating a parent disables the children first-to-last, parent last.
    a->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"b:disable", "off:disable", "a:disable"}));
    log.clear();
    rt.Step(kDt);
    EXPECT_TRUE(log.empty());
    // The enable entries from this reactivation are dropped by the clear that follows, so the next
    // comparison holds only device notices.
    a->SetActive(true);
    log.clear();

    rt.Pause(true);
    rt.Quit();
    // Pause and Quit deliver without a Step, parent before children. Off is included because it
    // has been active since the middle of the test.
    EXPECT_EQ(log, (std::vector<std::string>{"a:pause", "b:pause", "off:pause", "a:quit", "b:quit", "off:quit"}));
}

TEST(Scene, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
    Runtime rt;
    std::vector<std::string> log;
    GameObject* a = rt.scene().Create("A");
    auto* j = a->AddComponent<Journal>(&log, "a");
    j->SetEnabled(false);
    rt.Boot();
    rt.Step(kDt);
    // Device notices reach disabled components too, as on the original platform.
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:resume"}));
    log.clear();
    j->SetEnabled(true);
    rt.Step(kDt);
    // Start was held back during the first frame, then runs ahead of Update in the first frame
    // after enabling. Awake is not repeated.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enable", "a:start", "a:update"}));
}

TEST(Scene, WeakReferenceReadsNullAfterEndOfFrameDestruction) {
    Runtime rt;
    std::vector<std::string> log;
    GameObject* a = rt.scene().Create("A");
    GameObject* child = rt.scene().Create("Child", a);
    auto* j = child->AddComponent<Journal>(&log, "c");
    Ref<GameObject> refA = a;
    // This one points into the child, while only the parent is destroyed below, so it shows that
    // destruction takes the subtree with it.
    Ref<Journal> refJ = j;
    rt.Boot();
    rt.Step(kDt);

    rt.scene().Destroy(a);
    EXPECT_TRUE(refA);  // still there until the frame ends
    EXPECT_EQ(refJ.get(), j);
    log.clear();
    rt.Step(kDt);
    EXPECT_FALSE(refA);
    EXPECT_EQ(refA.get(), nullptr);
    EXPECT_FALSE(refJ);
    // The doomed object still gets its update in the frame that removes it; disable and destroy
    // follow at the end of that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"c:update", "c:disable", "c:destroy"}));
    EXPECT_EQ(rt.scene().Find("A"), nullptr);
}

TEST(Scene, TemplateCopyUnderParentKeepsLocalPlacement) {
    Runtime rt;
    GameObject* parent = rt.scene().Create("Parent");
    parent->SetLocalPosition({100, 50, 0});
    parent->SetLocalScale({2, 2, 1});
    std::vector<std::string> log;
    // The builder receives the parent and sets local values only. Nothing here computes a world
    // position; that follows from the parent's transform.
    Prefab box{"Box", [&](GameObject* p) {
                   GameObject* o = rt.scene().Create("Box", p);
                   o->SetLocalPosition({10, -30, 0});
                   o->sizeDelta = {40, 30};
                   o->AddComponent<Journal>(&log, "box");
                   return o;
               }};
    rt.Boot();
    GameObject* copy = rt.scene().Instantiate(box, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->localPosition(), (Vec3{10, -30, 0}));
    // World = parent + parent scale * local, in world units (canvas / 100).
    EXPECT_NEAR(copy->position().x, (100 + 2 * 10) / 100.f, 1e-6);
    // With these numbers the copy lands at x = 120 / 100 = 1.2 and y = -10 / 100 = -0.1. Its local
    // position stays (10, -30), because the parent's scale applies only on the way to world units.
    EXPECT_NEAR(copy->position().y, (50 - 2 * 30) / 100.f, 1e-6);
    // The copy woke after it was built, so Awake saw the builder's values.
    EXPECT_EQ(log, (std::vector<std::string>{"box:awake", "box:enable"}));
}

TEST(Scene, TransformsTranslateInWorldUnitsAndReparentKeepsWorldPosition) {
    Runtime rt;
    GameObject* root = rt.scene().Create("Root");
    GameObject* a = rt.scene().Create("A", root);
    a->SetLocalScale({0.5f, 0.5f, 1});
    GameObject* box = rt.scene().Create("Box", a);
    box->Translate({1, 0, 0});  // one world unit = 100 canvas units = 200 units inside A
    EXPECT_NEAR(box->localPosition().x, 200, 1e-4);
    GameObject* b = rt.scene().Create("B", root);
    b->SetLocalPosition({-50, 20, 0});
    Vec3 before = box->position();
    box->SetParent(b);
    EXPECT_NEAR(box->position().x, before.x, 1e-6);
    EXPECT_NEAR(box->position().y, before.y, 1e-6);
    // Box sits at world x = 1 and B at -0.5, a gap of 1.5 world units or 150 canvas units. B has
    // scale 1, so that is the local x as well.
    EXPECT_NEAR(box->localPosition().x, 150, 1e-4);
    EXPECT_NEAR(box->localScale().x, 0.5f, 1e-6);  // world scale kept
    EXPECT_EQ(rt.scene().Find("Root/B/Box"), box);
    EXPECT_EQ(box->Path(), "Root/B/Box");
    // A lookup on an object takes a path relative to it, without its own name, while the scene's
    // lookup starts from the top-level object.
    EXPECT_EQ(root->Find("A/Box"), nullptr);
}

TEST(Scene, SiblingOrderAndPathLookup) {
    Runtime rt;
    GameObject* root = rt.scene().Create("Root");
    GameObject* c0 = rt.scene().Create("C0", root);
    GameObject* c1 = rt.scene().Create("C1", root);
    GameObject* c2 = rt.scene().Create("C2", root);
    c2->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), c2);
    EXPECT_EQ(root->GetChild(1), c0);
    // The order is now C2, C0, C1: moving C2 to the front pushed the other two back by one.
    EXPECT_EQ(c1->GetSiblingIndex(), 2);
    c2->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), c2);
    // An index past the end or below zero gives null, so callers can probe without checking the
    // child count first.
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);
    c1->tag = "T";
    c1->SetActive(false);
    EXPECT_TRUE(rt.scene().FindGameObjectsWithTag("T").empty());  // inactive objects are not found by tag
    // Lookup by name, unlike lookup by tag, does find the inactive object.
    EXPECT_EQ(rt.scene().FindByName("C1"), c1);
}

TEST(Scene, PointerDownAndClickHitTheTopmostTarget) {
    Runtime rt;
    GameObject* canvas = rt.scene().Create("Canvas");
    canvas->sizeDelta = {540, 960};
    GameObject* under = rt.scene().Create("Under", canvas);
    under->sizeDelta = {200, 200};
    under->AddComponent<Image>();
    int underClicks = 0, overClicks = 0;
    under->AddComponent<Button>()->AddListener([&] { ++underClicks; });
    GameObject* over = rt.scene().Create("Over", canvas);
    over->sizeDelta = {100, 100};
    over->AddComponent<Image>();
    auto* overButton = over->AddComponent<Button>();
    overButton->AddListener([&] { ++overClicks; });
    GameObject* label = rt.scene().Create("Label", over);
    label->AddComponent<Text>()->text = "x";  // texts do not catch the pointer
    rt.Boot();

    // Pointer positions are in canvas units from the centre. At (0, 0) both boxes are hit, and
    // Over wins as the later sibling. Down and up queued together are enough for a click within
    // one Step.
    rt.QueuePointerDown({0, 0});
    rt.QueuePointerUp({0, 0});
    rt.Step(kDt);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);

    // Over reaches 50 units from the centre and Under reaches 100, so 80 falls between the two
    // edges.
    rt.QueuePointerDown({80, 80});  // only Under is there
    rt.QueuePointerUp({80, 80});
    rt.Step(kDt);
    EXPECT_EQ(underClicks, 1);

    // Released somewhere else: no click.
    rt.QueuePointerDown({0, 0});
    // This point is within the 540 by 960 canvas but outside both boxes, so the press on Over ends
    // over neither of them.
    rt.QueuePointerUp({250, 400});
    rt.Step(kDt);
    EXPECT_EQ(overClicks, 1);

    overButton->interactable = false;
    // Press reports through its result whether the button took it; a button that is not
    // interactable returns false and its listener is not called.
    EXPECT_FALSE(rt.Press(*over));
    EXPECT_EQ(overClicks, 1);
}

namespace {
struct Thrower : Component {
    void Update() override { throw std::runtime_error("bad index"); }
};
struct Counter : Component {
    int n = 0;
    void Update() override { ++n; }
};
}  // namespace

TEST(Scene, AThrowingComponentFailsOnlyItsOwnStep) {
    Runtime rt;
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    rt.scene().Create("A")->AddComponent<Thrower>();
    auto* counter = rt.scene().Create("B")->AddComponent<Counter>();
    GameObject* button = rt.scene().Create("Button");
    button->AddComponent<Image>();
    button->AddComponent<Button>()->AddListener([] { throw std::out_of_range("no such product"); });
    rt.Boot();
    rt.Step(1.f / 60);
    rt.Step(1.f / 60);
    rt.Press(*button);
    // The sink holds a reference to the local errors vector, and a failing ASSERT_EQ leaves the
    // test at once, so the sink goes before the checks.
    Log::RemoveSink(sink);
    // A comes before B in the scene, so B's two updates show that the frame carried on past the
    // throw in both steps.
    EXPECT_EQ(counter->n, 2);
    // Two lines come from Update, one per step, and the third from the button handler. A throwing
    // component is not switched off after its first fault.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Update of Thrower on A failed: bad index");
    EXPECT_EQ(errors[2], "button handler of engine::Button on Button failed: no such product");
}

namespace {
// Throws from the hook it is told to, once.
struct Faulty : Component {
    std::string in;
    // The name is cleared before the throw so that the fault happens once. Otherwise Update would
    // fail in all ten frames and break the count of one.
    void Fail(const char* hook) {
        if (in == hook) {
            in.clear();
            throw std::runtime_error(std::string("no ") + hook);
        }
    }
    void Awake() override { Fail("Awake"); }
    void Start() override {
        Fail("Start");
        // The three deferred faults are only armed here. Each needs about 0.05 s, roughly three
        // frames of 1/60 s, well within the ten frames the test runs.
        if (in == "routine") StartCoroutine(Trip());
        if (in == "delayed call") Invoke([this] { Fail("delayed call"); }, 0.05f);
        if (in == "tween callback")
            Tweens::Sequence()->AppendInterval(0.05f).AppendCallback([this] { Fail("tween callback"); });
    }
    void Update() override { Fail("Update"); }
    Routine Trip() {
        // The wait moves the throw out of the StartCoroutine call, which runs the body up to here
        // at once, and into a later resume. The fault is then reported as the routine's, not as
        // Start's.
        co_await WaitForSeconds{0.05f};
        Fail("routine");
    }
};
}  // namespace

// Every kind of call the guard contains, routines included: one line naming the call,
// the component's type and its object's path, and one count each; the frame goes on.
TEST(Scene, EveryContainedFaultIsCountedAndNamesWhereItHappened) {
    struct Case {
        const char* hook;
        const char* line;
    };
    const Case cases[] = {
        {"Awake", "Awake of Faulty on Tower/Floor2 failed: no Awake"},
        {"Start", "Start of Faulty on Tower/Floor2 failed: no Start"},
        {"Update", "Update of Faulty on Tower/Floor2 failed: no Update"},
        {"routine", "routine of Faulty on Tower/Floor2 failed: no routine"},
        {"delayed call", "delayed call of Faulty on Tower/Floor2 failed: no delayed call"},
        {"tween callback", "tween callback failed: no tween callback"},
    };
    for (const Case& c : cases) {
        Runtime rt;
        std::vector<std::string> errors;
        int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
        GameObject* floor = rt.scene().Create("Floor2", rt.scene().Create("Tower"));
        // Set before Boot, because Awake runs there and already has to find the name.
        floor->AddComponent<Faulty>()->in = c.hook;
        auto* counter = rt.scene().Create("B")->AddComponent<Counter>();
        // The fault count outlives a single Runtime, so each case compares the difference, not the
        // total.
        const long before = guardedFaults;
        rt.Boot();
        for (int i = 0; i < 10; ++i) rt.Step(kDt);
        Log::RemoveSink(sink);
        EXPECT_EQ(guardedFaults - before, 1) << c.hook;
        ASSERT_EQ(errors.size(), 1u) << c.hook;
        EXPECT_EQ(errors[0], c.line);
        // Ten updates in ten steps: the counter misses no frame, not even the one in which the
        // fault happened.
        EXPECT_EQ(counter->n, 10) << c.hook;
    }
}

TEST(Scene, PerFrameStepInheritedFromABaseStillRuns) {
    // Components without their own Update are left out of the per-frame walk; one that
    // inherits an Update from a base class must not be.
    struct Counting : Component {
        int n = 0;
        void Update() override { ++n; }
    };
    // Declares no Update itself, so a check that looked only at the most derived class would
    // wrongly skip it.
    struct Inheriting : Counting {};
    Runtime rt;
    GameObject* o = rt.scene().Create("O");
    o->AddComponent<Image>();
    auto* c = o->AddComponent<Inheriting>();
    rt.Boot();
    rt.Step(1.f / 60);
    rt.Step(1.f / 60);
    EXPECT_EQ(c->n, 2);
    // The image is the opposite case on the same object: without it, a walk over every component
    // would pass the count above too.
    EXPECT_FALSE(o->GetComponent<Image>()->hasUpdate());
    EXPECT_TRUE(c->hasUpdate());
}
