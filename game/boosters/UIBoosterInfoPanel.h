#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

namespace Boosters {

class BoosterBase;

// The note that pops up when a booster starts: its icon and what it now does. The
// panel's animator plays "Show".
class UIBoosterInfoPanel : public engine::Component {
public:
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Image> icon;

    void ShowInfo(BoosterBase* booster, const std::string& desc);
    // The scene's one panel, looked up by kind (inactive ones too); null without one.
    static UIBoosterInfoPanel* Find();
};

}  // namespace Boosters
