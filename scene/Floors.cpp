#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/progression/FloorsManager.h"
#include "game/progression/InicCostEmptyFloor.h"
#include "game/progression/UISetFloors.h"
#include "scene/Build.h"
#include "scene/Parts.h"

namespace scene {

void WireFloors(Built& b) {
    engine::GameObject* root = b.rootFloors;
    for (int i = 0; i < root->childCount(); ++i) {
        // Child N-3 is the machinery, N-2 the cover: 1 buys for coins, 2 after a video.
        engine::GameObject* floor = root->GetChild(i);
        const int n = floor->childCount();
        engine::GameObject* cover = floor->GetChild(n - 2);
        auto* simple = cover->GetChild(1)->GetComponent<engine::Button>();
        auto* ads = cover->GetChild(2)->GetComponent<engine::Button>();

        auto* icef = cover->AddComponent<InicCostEmptyFloor>();
        icef->textCostFloor = simple->gameObject()->GetChild(0)->GetComponent<engine::Text>();
        icef->textCostAdsFloor = ads->gameObject()->GetChild(0)->GetComponent<engine::Text>();
        icef->workerMachineryBehavior = floor->GetChild(n - 3)->GetComponent<WorkerMachineryBehavior>();

        engine::Ref<engine::Button> self(simple);
        simple->AddListener(Call(icef, [self](InicCostEmptyFloor& c) { c.ByFloor(self.get()); }));
        ads->AddListener(Call(icef, [](InicCostEmptyFloor& c) { c.OnClick_UnlockForVideo(); }));
    }
    root->AddComponent<UISetFloors>();

    // After the canvas, so that its first frame (reopening a paid floor's choice) comes
    // after the tower's layout.
    root->scene().Create("FloorsManager")->AddComponent<FloorsManager>();
}

}  // namespace scene
