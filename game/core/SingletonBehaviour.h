#pragma once
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/Scene.h"

// Base of a component that registers itself as the one instance of its class T.
template <class T>
class SingletonBehaviour : public engine::Component {
public:
    static inline engine::RuntimeRef<T> In;

    void Awake() override {
        T* existing = In.get();
        if (existing && existing != static_cast<T*>(this)) {
            // The first instance stays; the newcomer's object goes.
            gameObject()->scene().Destroy(gameObject());
            engine::Log::Error("An instance of this singleton already exists.");
            return;
        }
        In = static_cast<T*>(this);
    }
};
