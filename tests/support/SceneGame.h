#pragma once
// The game's scene in a runtime of its own, for the scene's tests: a new game, or a saved
// game of some open floors past its tutorial, booted and one frame on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "scene/GameScene.h"

struct SceneGame {
    engine::Runtime rt;

    // floors 0: a new game; otherwise that many open floors (products 0, 1, ...).
    explicit SceneGame(int floors = 0) : SceneGame([floors](engine::Store& store) { Saved(store, floors); }) {}
    // What the store holds before the game starts.
    explicit SceneGame(const std::function<void(engine::Store&)>& prepare) {
        prepare(rt.store());
        scene::BuildGameScene(rt);
        rt.Boot();
        rt.Step(1.f / 60);
    }
    static void Saved(engine::Store& store, int floors) {
        if (floors > 0) {
            std::string products, workers, walls;
            for (int i = 0; i < floors; ++i) {
                products += std::to_string(i) + ",";
                workers += "0,";
                walls += std::to_string(i % 6) + ",";
            }
            store.SetString("Save", "0=0=0=" + std::to_string(floors) + ",");
            store.SetString("Products", products);
            store.SetString("Workers", workers);
            store.SetString("Walls", walls);
            store.SetInt("Lvl", 1);
            store.SetInt("TutorialStep", 5);
        }
    }
    engine::GameObject* At(const std::string& path) {
        engine::GameObject* o = rt.scene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    engine::Text* Label(const std::string& path) { return At(path)->GetComponent<engine::Text>(); }
    bool Press(const std::string& path) { return rt.Press(*At(path)); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) rt.Step(1.f / 60);
    }
};
