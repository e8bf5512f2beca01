// World positions and scales are cached per object. Whatever is moved, scaled, reparented
// or destroyed, and whenever it is read, they must equal a fresh walk up the parents to
// the last bit, and so must the local position a world move leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/Runtime.h"

using namespace engine;

namespace {

struct Xf {
    Vec3 pos, scale;
};

// Recomputed from the local transforms every time: top-level objects sit at canvas scale.
Xf Walk(const GameObject* o) {
    if (!o) return {{}, Vec3{1, 1, 1} * (1.f / kCanvasUnitsPerWorldUnit)};
    const Xf p = Walk(o->parent());
    const Vec3& l = o->localPosition();
    const Vec3& s = o->localScale();
    return {{p.pos.x + p.scale.x * l.x, p.pos.y + p.scale.y * l.y, p.pos.z + p.scale.z * l.z},
            {p.scale.x * s.x, p.scale.y * s.y, p.scale.z * s.z}};
}

// The local position that puts o at `world`, from a fresh walk of its parent.
Vec3 LocalAt(const GameObject& o, Vec3 world) {
    const Xf p = Walk(o.parent());
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(world.x - p.pos.x, p.scale.x), div(world.y - p.pos.y, p.scale.y), div(world.z - p.pos.z, p.scale.z)};
}

// Bits, so that -0 and 0 differ and NaN equals itself. (memcpy: the browser build's
// library has no std::bit_cast.)
std::uint32_t BitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
std::array<std::uint32_t, 3> Bits(Vec3 v) { return {BitsOf(v.x), BitsOf(v.y), BitsOf(v.z)}; }

void ExpectFresh(const GameObject& o, const std::string& when) {
    const Xf w = Walk(&o);
    EXPECT_EQ(Bits(o.position()), Bits(w.pos)) << o.name << " position, " << when;
    EXPECT_EQ(Bits(o.lossyScale()), Bits(w.scale)) << o.name << " scale, " << when;
    const Vec2 c = o.CanvasCentre(), z = o.CanvasSize();
    const Vec3 wc = w.pos * kCanvasUnitsPerWorldUnit, ws = w.scale * kCanvasUnitsPerWorldUnit;
    EXPECT_EQ(Bits({c.x, c.y, 0}), Bits({wc.x, wc.y, 0})) << o.name << " canvas centre, " << when;
    EXPECT_EQ(Bits({z.x, z.y, 0}), Bits({o.sizeDelta.x * ws.x, o.sizeDelta.y * ws.y, 0})) << o.name << " canvas size, " << when;
}

TEST(WorldTransform, RandomEditsReadTheSameAsAWalkUpTheParents) {
    Runtime rt;
    std::vector<Ref<GameObject>> objects;  // null once destroyed
    auto add = [&](GameObject* parent) {
        objects.emplace_back(rt.scene().Create("o" + std::to_string(objects.size()), parent));
    };
    for (int i = 0; i < 4; ++i) add(nullptr);
    rt.Boot();

    std::mt19937 rng(14);
    auto alive = [&] {
        std::vector<GameObject*> out;
        for (auto& r : objects)
            if (GameObject* o = r.get(); o && !o->IsDestroyed()) out.push_back(o);
        return out;
    };
    auto pick = [&]() -> GameObject* {
        auto all = alive();
        if (all.empty()) return nullptr;
        return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng)];
    };
    // Zeros of both signs, negatives, fractions that do not round-trip through the scales.
    const std::array<float, 9> values{0.f, -0.f, 1.f, -1.f, 0.3f, -2.5f, 7.f, 100.f, 1e-3f};
    auto value = [&] { return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng)]; };
    auto vec = [&] { return Vec3{value(), value(), value()}; };

    int moved = 0, scaled = 0, reparented = 0, destroyed = 0, deepest = 0;
    for (int step = 0; step < 4000; ++step) {
        GameObject* o = pick();
        const std::string when = "step " + std::to_string(step);
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
            case 0: add(o); break;
            case 1:
                if (o) {
                    o->SetLocalPosition(vec());
                    ++moved;
                }
                break;
            case 2:
                if (o) {
                    o->SetLocalScale(vec());
                    ++scaled;
                }
                break;
            case 3:
                if (o) {
                    const Vec3 d = vec();
                    const Vec3 want = LocalAt(*o, Walk(o).pos + d);
                    o->Translate(d);
                    EXPECT_EQ(Bits(o->localPosition()), Bits(want)) << "Translate, " << when;
                    ++moved;
                }
                break;
            case 4:
                if (o) {
                    const Vec3 world = vec();
                    const Vec3 want = LocalAt(*o, world);
                    o->SetPosition(world);
                    EXPECT_EQ(Bits(o->localPosition()), Bits(want)) << "SetPosition, " << when;
                    ++moved;
                }
                break;
            case 5:
            case 6:
                if (o) {
                    GameObject* p = std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? nullptr : pick();
                    o->SetParent(p, std::uniform_int_distribution<int>(0, 1)(rng) == 0);
                    ++reparented;
                }
                break;
            case 7:
                if (o && alive().size() > 20) {
                    rt.scene().Destroy(o);
                    rt.Step(1.f / 60);
                    ++destroyed;
                }
                break;
            case 8: if (o) o->sizeDelta = {value(), value()}; break;
            case 9: if (o) o->SetActive(!o->activeSelf()); break;
        }
        // Reading only some objects leaves the rest of the caches stale for later edits.
        if (step % 3 == 0) {
            for (GameObject* a : alive()) {
                ExpectFresh(*a, when);
                int depth = 0;
                for (GameObject* p = a->parent(); p; p = p->parent()) ++depth;
                deepest = std::max(deepest, depth);
            }
        } else if (GameObject* r = pick()) {
            ExpectFresh(*r, when);
        }
        if (HasFailure()) return;
    }
    // The walk above went through every kind of edit, on deep enough trees.
    EXPECT_GT(deepest, 6);
    EXPECT_GT(moved, 500);
    EXPECT_GT(scaled, 200);
    EXPECT_GT(reparented, 500);
    EXPECT_GT(destroyed, 60);
}

// A parent's edit reaches a child read before it, even two levels down, and a reparented
// child takes its new parent's transform when it does not keep its place.
TEST(WorldTransform, AChildReadBeforeItsParentMovesFollowsIt) {
    Runtime rt;
    GameObject* top = rt.scene().Create("Top");
    GameObject* mid = rt.scene().Create("Mid", top);
    GameObject* leaf = rt.scene().Create("Leaf", mid);
    GameObject* other = rt.scene().Create("Other");
    leaf->SetLocalPosition({10, 20, 0});
    EXPECT_FLOAT_EQ(leaf->CanvasCentre().x, 10.f);
    top->SetLocalScale({2, 3, 1});
    EXPECT_FLOAT_EQ(leaf->CanvasCentre().x, 20.f);
    EXPECT_FLOAT_EQ(leaf->CanvasCentre().y, 60.f);
    top->SetLocalPosition({5, 0, 0});
    EXPECT_FLOAT_EQ(leaf->CanvasCentre().x, 25.f);
    other->SetLocalPosition({-100, 0, 0});
    other->SetLocalScale({0.5f, 1, 1});
    EXPECT_FLOAT_EQ(leaf->CanvasCentre().x, 25.f);
    mid->SetParent(other, false);
    EXPECT_FLOAT_EQ(leaf->CanvasCentre().x, -95.f);
    EXPECT_FLOAT_EQ(leaf->CanvasSize().x, 50.f);
}

}  // namespace
