#include "game/progression/UIChooseProduct.h"

#include <algorithm>
#include <string>

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "game/upgrades/UpdateData.h"

void UIChooseProduct::FinishChoice() {
    // Until the pages exist: the first product no floor uses, worker 0 and wall 0, stored
    // as a finished choice stores them, so the floor can start and be loaded again.
    UpdateData& ud = *UpdateData::UD;
    WorkerMachineryBehavior& machine = *workerMachineryBehavior;
    engine::SpritePtr product = ud.localProducts.front();
    auto index = std::find(ud.products.begin(), ud.products.end(), product) - ud.products.begin();
    machine.spriteBox = product;
    std::erase(ud.localProducts, product);
    ud.specialListForChoicesProducts = ud.localProducts;
    machine.worker->sprite = ud.workers[0];
    machine.wall->sprite = ud.walls[0];
    engine::Store& store = engine::Runtime::Current().store();
    store.SetString("Products", store.GetString("Products") + std::to_string(index) + ",");
    store.SetString("Workers", store.GetString("Workers") + "0,");
    store.SetString("Walls", store.GetString("Walls") + "0,");

    GameManager::GM->openFloors += 1;
    SaveManager::SM->Save();
    gameObject()->SetActive(false);
}
