#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "game/persistence/SaveText.h"

// Copying the save out as one line of text and pasting one in: the panel's buttons. An
// import asks first; once confirmed it replaces the whole save (the old one kept under
// savetext::kBackupKey) and the game starts again on it.
class SaveTransfer : public engine::Component {
public:
    engine::Ref<engine::Text> message;
    engine::Ref<engine::GameObject> confirmPanel;

    // Saves, then puts the line on the clipboard.
    void Copy();
    // Reads the clipboard; a good line opens the confirmation, a bad one says why.
    void Paste();
    void Confirm();
    void Cancel();

    // The player's message for a fault.
    static std::string MessageFor(savetext::Fault fault);
    // What the runtime's clipboard holds (the system's where the host has one).
    static std::string Clipboard();

private:
    std::string pending_;
    void Say(const std::string& text);
};
