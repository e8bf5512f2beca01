/*
 * Sets the level one short, then lets LvlUp take the last step.
 */
#include "game/progression/UIGetLvl.h"

#include "game/progression/Lvl.h"

void UIGetLvl::GetLvl(int lvl) {
    Lvl& lv = *Lvl::LV;
    lv.currentLvl += lvl - 1;
    lv.currentExp = 0;
    if (lv.currentLvl >= lv.maxLvl - 1) lv.currentLvl = lv.maxLvl - 1;
    lv.LvlUp();
}
