#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

class WorkerMachineryBehavior;

// The product, worker and wall choice for a floor that opens, on three pages. The best
// product offer and a runner-up are locked until a rewarded video; whatever the player
// does not pick is picked at random. Finishing opens the floor, stores the picks and saves.
class UIChooseProduct : public engine::Component {
public:
    // The member names are also the store keys of the picks.
    enum class CHOICE : int { Products = 0, Workers = 1, Walls = 2 };

    engine::Ref<WorkerMachineryBehavior> workerMachineryBehavior;
    std::vector<engine::Ref<engine::Image>> productSelection;
    std::vector<engine::Ref<engine::Text>> textValueBottom;
    CHOICE choice = CHOICE::Products;
    engine::Ref<engine::GameObject> buttonNext;
    engine::Ref<engine::GameObject> buttonPrevious;
    engine::Ref<engine::GameObject> buttonDone;
    engine::Ref<engine::Image> selectedSpriteProduct;
    engine::Ref<engine::Image> selectedSpriteWorker;
    engine::Ref<engine::Image> selectedSpriteWall;
    engine::SpritePtr spriteProduct;
    engine::SpritePtr spriteWorker;
    engine::SpritePtr spriteWall;
    engine::Ref<engine::GameObject> daw;
    std::vector<engine::Ref<engine::Image>> topSelectedUI;
    std::vector<engine::SpritePtr> pressedUI;
    std::vector<engine::SpritePtr> simpleUI;
    std::vector<engine::SpritePtr> selectedProductsUI;
    std::vector<engine::Ref<engine::GameObject>> unLockImg;
    std::vector<engine::Ref<engine::Button>> product;
    std::string nameUpdate;
    std::array<std::string, 6> textFirstProfits;
    std::array<std::string, 6> percentWorkes = {"+10", "+15%", "+5%", "+8%", "+11%", "+12%"};
    std::array<std::string, 3> nameChoice = {"利润:", "速度:", "心情:"};
    std::vector<engine::Ref<engine::Text>> nameChoiceText;
    std::vector<engine::Ref<engine::Image>> imageBottom;
    std::vector<engine::SpritePtr> imageChoiceBottom;
    int saveIndex = 0;
    // The two locked product slots; kept from one opening to the next.
    int typeNum = 0;
    int sNum = 0;
    bool alreadyUnlock1 = false;
    bool alreadyUnlock2 = false;
    bool alreadyUnlock3 = false;

    UIChooseProduct() { selectedProductsUI.reserve(6); }

    // Panel shown: draws the product offers and locks the two best.
    void OnEnable() override;
    void OnDisable() override;

    // Press handlers.
    void SwitchChoice(int selection);
    void ChooseProduct(engine::Image* image);
    void UnlockProduct(int index);
    void FinishChoice();

private:
    void SetChoice();
    void ResolveChoice();
    engine::SpritePtr CheckClickChoice(const std::vector<engine::SpritePtr>& sprites, const engine::SpritePtr& choisedSprite);
    // Appends the resolved index to the stored list of the page.
    void StoreChoice(const std::string& key);
    void LockSlot(int index);
    void RemoveDaw();
    void PlaceDaw(engine::Image* image);
    int SlotCount() const { return static_cast<int>(productSelection.size()); }
};
