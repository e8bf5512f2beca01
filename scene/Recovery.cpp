/*
 * Builds the canvas parts for trouble with the save: a strip for failed saving, hidden at first
 * and reached through SaveFailureNotice::In, and a panel for a damaged save, which is visible at
 * once and leaves both decisions to the caller's callbacks.
 */
#include "scene/Recovery.h"

#include <utility>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/persistence/SaveFailureNotice.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kInk{0.16f, 0.12f, 0.25f, 1};
}  // namespace

void BuildSaveFailureNotice(Built& b) {
    // The centre is at 480 - 128 = 352, so the strip covers 332 to 372, just below the HUD's lower
    // edge at 380.
    engine::GameObject* notice = Node(b.canvas, "SaveFailed", {0, kCanvasHeight / 2 - 128}, {440, 40});
    AddImage(notice, "", {0.55f, 0.1f, 0.1f, 0.85f})->raycastTarget = false;
    TextNode(notice, "Text", {0, 0}, {420, 36}, "存档失败，正在重试…", 20);
    SaveFailureNotice::In = notice->AddComponent<SaveFailureNotice>();
    notice->SetActive(false);
}

void ShowDamagedSavePanel(engine::Runtime& rt, const std::string& keptAs, std::function<void()> onNewGame,
                          std::function<void()> onQuit) {
    engine::GameObject* canvas = rt.scene().Find("Canvas");
    // Without a canvas no panel appears, and neither callback will run.
    if (!canvas) return;
    engine::GameObject* body = PanelNode(canvas, "DamagedSave", {460, 400});
    TextNode(body, "Title", {0, 140}, {420, 50}, "存档已损坏", 32, kInk);
    TextNode(body, "Message", {0, 50}, {420, 120}, "无法读取存档。\n可以开始新游戏，损坏的存档会保留为：\n" + keptAs, 18, kInk);
    engine::Button* newGame = ButtonNode(body, "NewGame", {0, -50}, {300, 70}, "button_green", "开始新游戏", 26);
    // The button only runs the callback; nothing here closes the panel.
    newGame->AddListener(std::move(onNewGame));
    engine::Button* quit = ButtonNode(body, "Quit", {0, -135}, {300, 60}, "button_grey", "退出", 24);
    quit->AddListener(std::move(onQuit));
}

}  // namespace scene
