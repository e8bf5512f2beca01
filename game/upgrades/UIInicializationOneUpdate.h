#pragma once
#include "engine/GameObject.h"

// On the delivery service's object: its level label, once, on the first frame (the
// floors' labels are set by their machines).
class UIInicializationOneUpdate : public engine::Component {
public:
    void Start() override;
};
