/*
 * Start points scroll at the tutorial's scroll view, which MoveScroll then positions.
 */
#include "game/factory/UIMoveScroll.h"

#include "game/tutorial/Tutorial.h"

void UIMoveScroll::Start() { scroll = Tutorial::T->scrollGame; }

void UIMoveScroll::MoveScroll(int nextPosScroll) {
    scroll->SetVerticalNormalizedPosition(static_cast<float>(nextPosScroll));
}
