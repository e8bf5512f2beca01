#include "game/progression/FloorsManager.h"

#include "engine/Log.h"
#include "engine/UI.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/progression/InicCostEmptyFloor.h"

void FloorsManager::Awake() { In = this; }

void FloorsManager::Start() {
    const SaveManager& sm = *SaveManager::SM;
    const int pending = sm.pendingFloor;
    // Only the next floor can have been bought: the tower shows no cover above it.
    if (pending != GameManager::GM->openFloors || pending >= static_cast<int>(sm.emptyFloors.size())) return;
    engine::Log::Info("reopening the choice of the paid floor " + std::to_string(pending));
    sm.emptyFloors[static_cast<std::size_t>(pending)]->GetComponent<InicCostEmptyFloor>()->OpenChoice();
}

void FloorsManager::ShowVideo(InicCostEmptyFloor* icef) {
    engine::Log::Info("Show video " + icef->gameObject()->name);
    currentInicCostEmptyFloor = icef;
    engine::Ref<FloorsManager> self(this);
    AdsMgr::ins->RequestRewardVideoAd([self] {
        if (FloorsManager* m = self.get()) m->OnVideoWatched();
    });
}

void FloorsManager::OnVideoWatched() {
    InicCostEmptyFloor& cover = *currentInicCostEmptyFloor;
    // A floor is bought once: a video that ends after its floor was opened pays nothing.
    if (!cover.gameObject()->activeInHierarchy()) {
        engine::Log::Warning("floor video: " + cover.gameObject()->name + " is already open; nothing bought");
        return;
    }
    cover.ByFloor(cover.gameObject()->GetChild(2)->GetComponent<engine::Button>());
}

