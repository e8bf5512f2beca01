#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RuntimeLocal.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

// Player level and experience: the bar, the level-up button, the level bonus and the
// level locks of the floors.
class Lvl : public engine::Component {
public:
    static inline engine::RuntimeRef<Lvl> LV;
    int currentLvl = 1;
    int maxLvl = 1000;
    std::vector<double> expUpLvl;
    double currentExp = 0;
    engine::Ref<engine::Text> textLvl;
    engine::Ref<engine::Image> barExp;
    engine::Ref<engine::Button> lvlUp;
    engine::Ref<engine::GameObject> panelBonusLvlUp;
    std::vector<double> bonusCoins;

    // The 32-bit float nearest 1.4, widened: the bonus grows by it per level.
    static constexpr double kBonusFactor = 1.399999976158142;

    // Scene start, run by GameStartUp before the game manager's start-up (the load reads
    // the tables).
    void StartUp();

    void IncreaseExpLvl(double exp);
    // The level-up button's handler.
    void LvlUp();
    void LoadDataLvl(int lvl, double exp);
    void OpenFloors();
    void CheckActiveButtonUpLvl();
    engine::Routine AnimtionIncreaseExp();

private:
    double multiplierCoins = 10000;
    double multiplierExp = 500;
    engine::SpritePtr basicSprite;

    void BuildTables();
    void ShowLevel();
};
