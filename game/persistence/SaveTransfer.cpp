/*
 * Drives the save panel's buttons. Copy exports the store to the clipboard. An import takes two
 * presses: Paste checks the clipboard and holds its text in pending_, then Confirm writes that
 * text into the store and asks for a restart, or Cancel drops it. The player reads a message
 * chosen by the fault, while the detailed error goes to the log.
 */
#include "game/persistence/SaveTransfer.h"

#include "engine/Clipboard.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/persistence/SaveManager.h"

std::string SaveTransfer::MessageFor(savetext::Fault fault) {
    switch (fault) {
        case savetext::Fault::None: return "";
        case savetext::Fault::Empty: return "剪贴板里没有存档";
        case savetext::Fault::NotASave: return "这不是本游戏的存档";
        case savetext::Fault::Version: return "存档版本不受支持";
        case savetext::Fault::Truncated: return "存档不完整，可能没有复制全";
        case savetext::Fault::Damaged: return "存档已损坏，无法读取";
        case savetext::Fault::Checksum: return "存档校验不符，可能被改动过";
        case savetext::Fault::OutOfRange: return "存档里有超出范围的数值";
        case savetext::Fault::Refused: return "写入失败，原存档未改变";
    }
    // Reached only by a value outside the enumerators, since every one of them returns above.
    return "";
}

std::string SaveTransfer::Clipboard() { return engine::Runtime::Current().clipboard().Text(); }

void SaveTransfer::Say(const std::string& text) {
    if (engine::Text* t = message.get()) t->text = text;
}

void SaveTransfer::Copy() {
    // The line holds this moment's game, not the last coin change's.
    if (SaveManager* sm = SaveManager::SM.get()) sm->Save();
    engine::Store& store = engine::Runtime::Current().store();
    // Checked after the save above, so a running game has had its chance to fill the store.
    if (store.Entries().empty()) {
        Say("还没有存档可以复制");
        return;
    }
    const std::string line = savetext::Export(store);
    engine::Runtime::Current().clipboard().SetText(line);
    Say("存档已复制到剪贴板");
}

void SaveTransfer::Paste() {
    const std::string text = Clipboard();
    std::string error;
    savetext::Fault fault = savetext::Fault::None;
    // Only a check: the decoded entries are dropped, and Import decodes the text again on
    // confirmation.
    if (!savetext::Decode(text, error, &fault)) {
        engine::Log::Warning("Import refused: " + error);
        Say(MessageFor(fault));
        return;
    }
    // Kept as read, so a clipboard that changes while the panel is open does not change what is
    // imported.
    pending_ = text;
    Say("");
    if (engine::GameObject* p = confirmPanel.get()) p->SetActive(true);
}

void SaveTransfer::Cancel() {
    pending_.clear();
    if (engine::GameObject* p = confirmPanel.get()) p->SetActive(false);
}

void SaveTransfer::Confirm() {
    if (engine::GameObject* p = confirmPanel.get()) p->SetActive(false);
    // With nothing pending, as on a second press, the store is left alone.
    if (pending_.empty()) return;
    engine::Runtime& rt = engine::Runtime::Current();
    std::string error;
    savetext::Fault fault = savetext::Fault::None;
    const bool done = savetext::Import(rt.store(), pending_, error, &fault, true);
    // Cleared on success and failure alike, so another try needs a new paste.
    pending_.clear();
    if (!done) {
        engine::Log::Error("Import failed: " + error);
        Say(MessageFor(fault));
        return;
    }
    engine::Log::Info("Import: the save is replaced; the old one is kept under " + std::string(savetext::kBackupKey));
    // Nothing of the running game may overwrite the imported save before the restart.
    if (SaveManager* sm = SaveManager::SM.get()) sm->testDeletSave = true;
    rt.restartRequested = true;
}
