/*
 * Moves the cloud by speed times frame time, so its pace doesn't depend on frame rate.
 */
#include "game/factory/UIClouds.h"

#include "engine/Runtime.h"

void UIClouds::Update() {
    engine::GameObject* self = gameObject();
    self->Translate(engine::Vec3::Left() * speed * engine::Time::deltaTime());
    if (self->position().x < kLeftEdge) self->SetPosition(startPosition->position());
}
