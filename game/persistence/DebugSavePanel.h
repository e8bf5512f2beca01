/*
 * Holds four text fields, each overwritten whole by its PutSave method. SaveManager fills the DS
 * instance when saving and that instance's loadedSave when loading.
 */
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/UI.h"

// Debug panel that shows what was saved (and, through loadedSave, what was loaded).
class DebugSavePanel : public engine::Component {
public:
    static inline engine::RuntimeRef<DebugSavePanel> DS;
    // Must be set on the DS instance, since loading a saved game dereferences it unchecked.
    engine::Ref<DebugSavePanel> loadedSave;
    engine::Ref<engine::Text> save1;
    engine::Ref<engine::Text> save2;
    engine::Ref<engine::Text> save3;
    engine::Ref<engine::Text> save4;

    void PutSave1(const std::string& textSave1) { save1->text = textSave1; }
    void PutSave2(const std::string& textSave2) { save2->text = textSave2; }
    void PutSave3(const std::string& textSave3) { save3->text = textSave3; }
    void PutSave4(const std::string& textSave4) { save4->text = textSave4; }
};
