#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"

class InicCostEmptyFloor;

// Buys a floor after a watched rewarded video, and at start-up reopens the choice of a
// floor that was paid for but not chosen when the game ended.
class FloorsManager : public engine::Component {
public:
    static inline engine::RuntimeRef<FloorsManager> In;

    void Awake() override;
    // After the load.
    void Start() override;
    void ShowVideo(InicCostEmptyFloor* icef);
    void OnVideoWatched();

private:
    engine::Ref<InicCostEmptyFloor> currentInicCostEmptyFloor;
};
