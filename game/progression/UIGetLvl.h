#pragma once
#include "engine/GameObject.h"

// Debug control: jumps levels.
class UIGetLvl : public engine::Component {
public:
    // Lands lvl levels higher (at most on the top level) with the bonus of the level reached.
    void GetLvl(int lvl);
};
