/*
 * Copies the canvas size once, at Awake; later canvas changes are not followed.
 */
#include "game/persistence/UIFixSizeDebugSavePanel.h"

#include "game/core/GameManager.h"

void UIFixSizeDebugSavePanel::Awake() { gameObject()->sizeDelta = GameManager::GM->canvas->sizeDelta; }
