/*
 * Runs the three-page choice panel for a floor that is about to open. OnEnable draws the product
 * offers out of a shared pool and locks two of them, SwitchChoice redraws the same slots for
 * another page, and ChooseProduct remembers one pick per page. FinishChoice then resolves the
 * picks inside one save, raises the floor count and closes the panel. The pages share their slots,
 * locks and a single tick mark, so each page change has to clear these before it sets up its own.
 */
#include "game/progression/UIChooseProduct.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/core/ProductDataProfit.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/UISetFloors.h"
#include "game/shell/RateMe.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UpdateData.h"

namespace {
// Casts a slot or page number for indexing; a negative one would wrap to a huge index, so callers
// pass zero or more.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

const char* KeyOf(UIChooseProduct::CHOICE c) {
    switch (c) {
        case UIChooseProduct::CHOICE::Products: return storekeys::kProducts;
        case UIChooseProduct::CHOICE::Workers: return storekeys::kWorkers;
        case UIChooseProduct::CHOICE::Walls: return storekeys::kWalls;
    }
    // The callers pass one of the three named pages, so this only gives the function a result on
    // every path.
    return "";
}
}  // namespace

// The machine reference has to be set before the panel is shown, because the floor's profit
// figures are looked up through it.
void UIChooseProduct::OnEnable() {
    alreadyUnlock1 = false;
    alreadyUnlock2 = false;
    alreadyUnlock3 = false;

    // The machine is still named "FLOOR" before its first frame: with the floor number
    // this is the key of the floor's track.
    engine::GameObject* machine = workerMachineryBehavior->gameObject();
    // A machine still named "FLOOR" whose parent has sibling index 3 gives the key "FLOOR3".
    nameUpdate = machine->name + std::to_string(machine->parent()->GetSiblingIndex());
    const double basicProfit = UpdateData::updates[nameUpdate].GetData(1, 0);

    // A reference, not a copy: offers erased below leave the shared pool until ResolveChoice
    // refills it.
    std::vector<engine::SpritePtr>& pool = UpdateData::UD->specialListForChoicesProducts;
    engine::Random& random = engine::Runtime::Current().random();
    const int page = static_cast<int>(choice);
    double a = 0;
    double b = 0;
    for (int i = 0; i < SlotCount(); ++i) {
        unLockImg[At(i)]->SetActive(false);
        // A slot locked on another page the last time must be pickable again.
        product[At(i)]->interactable = true;

        // Each pass takes one entry out, so the pool must hold at least as many sprites as there
        // are slots.
        int r = random.Range(0, static_cast<int>(pool.size()));
        engine::SpritePtr offer = pool[At(r)];
        productSelection[At(i)]->sprite = offer;
        // Without the erase a later slot could draw the same entry again.
        pool.erase(pool.begin() + r);
        selectedProductsUI.push_back(offer);

        double v = ProductDataProfit::PDP->GetDataFirstProfit(basicProfit, offer->name);
        // A new best does not hand the old best down to second place.
        if (a <= v) {
            // With profits 5, 9, 7, 8 the best ends on slot 1 and the second on slot 3. On a tie
            // with the best, the later slot takes over.
            typeNum = i;
            a = v;
        } else if (b <= v) {
            sNum = i;
            b = v;
        }
        textValueBottom[At(i)]->text = NumberSystem::Output(v);
        // Kept so that SwitchChoice can show the page again without working the profits out anew;
        // the array has room for six slots.
        textFirstProfits[At(i)] = textValueBottom[At(i)]->text;
        nameChoiceText[At(i)]->text = nameChoice[At(page)];
        imageBottom[At(i)]->sprite = imageChoiceBottom[At(page)];
    }
    // Locking waits for the end of the loop, since the ranking is known only when every offer has
    // been valued.
    LockSlot(typeNum);
    LockSlot(sNum);
    // The tabs still show the page the last choice ended on.
    for (int i = 0; i < static_cast<int>(topSelectedUI.size()); ++i)
        topSelectedUI[At(i)]->sprite = i == page ? pressedUI[At(i)] : simpleUI[At(i)];
}

// Leaves the buttons as the Products page has them, the page that ResolveChoice resets to.
void UIChooseProduct::OnDisable() {
    RemoveDaw();
    buttonPrevious->SetActive(false);
    buttonNext->SetActive(true);
    buttonDone->SetActive(false);
}

// The argument is a step, not a page number: 1 on Workers leads to Walls, -1 back to Products.
// Hiding Previous on the first page and Next on the last keeps the sum within the three pages.
void UIChooseProduct::SwitchChoice(int selection) {
    for (int i = 0; i < SlotCount(); ++i) {
        unLockImg[At(i)]->SetActive(false);
        product[At(i)]->interactable = true;
    }
    // The tick hangs on a slot that the next page reuses; it is placed again below if that page
    // already has a pick.
    RemoveDaw();
    choice = static_cast<CHOICE>(static_cast<int>(choice) + selection);
    const UpdateData& ud = *UpdateData::UD;

    switch (choice) {
        case CHOICE::Products:
            for (int i = 0; i < SlotCount(); ++i) {
                // Shows the offers drawn in OnEnable; drawing again here would change them on each
                // visit.
                productSelection[At(i)]->sprite = selectedProductsUI[At(i)];
                textValueBottom[At(i)]->text = textFirstProfits[At(i)];
                nameChoiceText[At(i)]->text = nameChoice[0];
                imageBottom[At(i)]->sprite = imageChoiceBottom[0];
            }
            buttonPrevious->SetActive(false);
            buttonNext->SetActive(true);
            buttonDone->SetActive(false);
            if (selectedSpriteProduct) PlaceDaw(selectedSpriteProduct.get());
            if (!alreadyUnlock1) {
                LockSlot(typeNum);
                LockSlot(4);
            }
            break;
        case CHOICE::Workers:
            for (int i = 0; i < SlotCount(); ++i) {
                // Workers and walls appear in list order from the start, so both lists need at
                // least one entry per slot.
                productSelection[At(i)]->sprite = ud.workers[At(i)];
                textValueBottom[At(i)]->text = percentWorkes[At(i)];
                nameChoiceText[At(i)]->text = nameChoice[1];
            }
            buttonPrevious->SetActive(true);
            buttonNext->SetActive(true);
            buttonDone->SetActive(false);
            if (selectedSpriteWorker) PlaceDaw(selectedSpriteWorker.get());
            if (!alreadyUnlock2) {
                // Unlike the product locks these do not depend on value: always the second and the
                // fifth slot, counted from zero as 1 and 4.
                LockSlot(1);
                LockSlot(4);
            }
            break;
        case CHOICE::Walls:
            for (int i = 0; i < SlotCount(); ++i) {
                productSelection[At(i)]->sprite = ud.walls[At(i)];
                textValueBottom[At(i)]->text = "+10%";
                nameChoiceText[At(i)]->text = nameChoice[2];
            }
            buttonPrevious->SetActive(true);
            buttonNext->SetActive(false);
            buttonDone->SetActive(true);
            if (selectedSpriteWall) PlaceDaw(selectedSpriteWall.get());
            if (!alreadyUnlock3) {
                LockSlot(1);
                LockSlot(4);
            }
            break;
    }

    const int page = static_cast<int>(choice);
    for (int i = 0; i < static_cast<int>(topSelectedUI.size()); ++i)
        topSelectedUI[At(i)]->sprite = i == page ? pressedUI[At(i)] : simpleUI[At(i)];
}

// Keeps the slot's image as well as its sprite. The image tells where to put the tick later, while
// the sprite is the actual pick, because the slot shows something else once the page changes.
void UIChooseProduct::ChooseProduct(engine::Image* image) {
    RemoveDaw();
    switch (choice) {
        case CHOICE::Products:
            selectedSpriteProduct = image;
            spriteProduct = image->sprite;
            break;
        case CHOICE::Workers:
            selectedSpriteWorker = image;
            spriteWorker = image->sprite;
            break;
        case CHOICE::Walls:
            selectedSpriteWall = image;
            spriteWall = image->sprite;
            break;
    }
    PlaceDaw(image);
}

void UIChooseProduct::UnlockProduct(int index) {
    // The callback holds a Ref instead of the bare pointer, as the panel may be gone by the time
    // it runs.
    engine::Ref<UIChooseProduct> self(this);
    AdsMgr::ins->RequestRewardVideoAd([self, index] {
        UIChooseProduct* p = self.get();
        if (!p) return;
        p->RemoveDaw();
        p->unLockImg[At(index)]->SetActive(false);
        p->product[At(index)]->interactable = true;
        // The page's locks are not applied again when the player comes back to it.
        switch (p->choice) {
            case CHOICE::Products: p->alreadyUnlock1 = true; break;
            case CHOICE::Workers: p->alreadyUnlock2 = true; break;
            case CHOICE::Walls: p->alreadyUnlock3 = true; break;
        }
    });
}

// SetChoice goes first because the rating check reads the raised floor count: going from 2 to 3
// open floors is the first time the prompt can appear. The panel is deactivated last.
void UIChooseProduct::FinishChoice() {
    SetChoice();
    RateMe* rate = RateMe::In.get();
    if (rate && !rate->IsRateButtonPressedBefore() && GameManager::GM->openFloors > 2) rate->ShowRatePanel();
    UISetFloors::UIF->ChangeUIFloors();
    gameObject()->SetActive(false);
}

void UIChooseProduct::SetChoice() {
    // The three lists, the tutorial's step and the save that counts the floor as open
    // land in one transaction: a kill in between can leave no list longer than the floors.
    SaveManager::SM->SaveTogether([this] { ResolveChoice(); });
}

void UIChooseProduct::ResolveChoice() {
    UpdateData& ud = *UpdateData::UD;
    WorkerMachineryBehavior& machine = *workerMachineryBehavior;

    // A missing product pick is filled from the offers of this opening, locked ones included. Left
    // empty, it would let CheckClickChoice draw from the whole product list.
    if (!spriteProduct) {
        int r = engine::Runtime::Current().random().Range(0, static_cast<int>(selectedProductsUI.size()));
        spriteProduct = selectedProductsUI[At(r)];
    }
    // The index is taken in the full list, because localProducts shrinks with each floor and its
    // positions shift.
    machine.spriteBox = CheckClickChoice(ud.products, spriteProduct);
    std::erase(ud.localProducts, machine.spriteBox);
    // Puts back the offers that were drawn but not taken. With 20 products left and 6 offered the
    // pool falls to 14; after one is taken, both lists hold 19.
    ud.specialListForChoicesProducts = ud.localProducts;
    // Has to run before the next CheckClickChoice, which overwrites saveIndex.
    StoreChoice(KeyOf(CHOICE::Products));

    machine.worker->sprite = CheckClickChoice(ud.workers, spriteWorker);
    StoreChoice(KeyOf(CHOICE::Workers));

    machine.wall->sprite = CheckClickChoice(ud.walls, spriteWall);
    StoreChoice(KeyOf(CHOICE::Walls));

    // Clears the picks for the next floor. The offers must go too, since OnEnable appends to that
    // list.
    choice = CHOICE::Products;
    selectedSpriteProduct = nullptr;
    selectedSpriteWorker = nullptr;
    selectedSpriteWall = nullptr;
    spriteProduct = nullptr;
    spriteWorker = nullptr;
    spriteWall = nullptr;
    selectedProductsUI.clear();
    GameManager::GM->openFloors += 1;
    if (!Tutorial::T->finished) Tutorial::T->CheckFinishStep();
    // The same save that counts the floor as open forgets that it was pending.
    SaveManager::SM->pendingFloor = -1;
}

// Returns the sprite to use and leaves its position in saveIndex for StoreChoice. The list must
// not be empty.
engine::SpritePtr UIChooseProduct::CheckClickChoice(const std::vector<engine::SpritePtr>& sprites,
                                                    const engine::SpritePtr& choisedSprite) {
    auto it = std::find(sprites.begin(), sprites.end(), choisedSprite);
    if (choisedSprite && it != sprites.end()) {
        saveIndex = static_cast<int>(it - sprites.begin());
        return choisedSprite;
    }
    // Nothing picked: any item of the whole list, also the locked and the unshown ones.
    saveIndex = engine::Runtime::Current().random().Range(0, static_cast<int>(sprites.size()));
    return sprites[At(saveIndex)];
}

// Each entry ends with a comma, so appending needs no special case for the first: "3,0," with
// index 5 becomes "3,0,5,".
void UIChooseProduct::StoreChoice(const std::string& key) {
    engine::Store& store = engine::Runtime::Current().store();
    std::string text = store.GetString(key) + std::to_string(saveIndex) + ",";
    store.SetString(key, text);
    engine::Log::Info(" ChoiceTYPE = " + key + " = " + text);
}

// The cover only shows the lock; turning off the button is what stops the press.
void UIChooseProduct::LockSlot(int index) {
    unLockImg[At(index)]->SetActive(true);
    product[At(index)]->interactable = false;
}

// Does nothing harmful when no tick is up, so callers need not check first.
void UIChooseProduct::RemoveDaw() {
    if (engine::GameObject* tick = daw.get()) tick->scene().Destroy(tick);
    daw.Reset();
}

// Callers remove the old tick first: daw holds just one, and an earlier tick would stay on screen
// with nothing left to remove it by.
void UIChooseProduct::PlaceDaw(engine::Image* image) {
    const engine::Prefab* tick = engine::Resources::Load("Daw");
    daw = gameObject()->scene().Instantiate(*tick, image->gameObject());
}
