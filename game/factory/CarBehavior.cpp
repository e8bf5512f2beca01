#include "game/factory/CarBehavior.h"

#include <numeric>

#include "engine/Scene.h"
#include "engine/Runtime.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/core/NumberSystem.h"
#include "game/factory/BoxMoveToCar.h"
#include "game/factory/CarArrivalTime.h"
#include "game/progression/Lvl.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "game/stats/Statistics.h"

namespace {
int Sign(float component) { return static_cast<int>(component); }
}  // namespace

void CarBehavior::Awake() { carAnimation = gameObject()->GetComponent<engine::Animator>(); }

void CarBehavior::InvokeMove() {
    startPoint = gameObject()->localPosition();
    StartCoroutine(Move());
}

bool CarBehavior::StillOnTheWay(const engine::GameObject& target, int sign) const {
    engine::Vec3 d = gameObject()->localPosition() - target.localPosition();
    // A truck off the line along its axis gets sign 0 and counts as arrived at once.
    return d.Magnitude() > testDistantion && d.Normalized().x == static_cast<float>(sign);
}

void CarBehavior::Drive() {
    gameObject()->Translate(engine::Vec3::Right() * carSpeedMove * GameManager::GM->speedBoost * engine::Time::deltaTime());
}

engine::Routine CarBehavior::Move() {
    try {
        carAnimation->SetEnabled(false);
        const int signIn = Sign((gameObject()->localPosition() - pointLeft->localPosition()).Normalized().x);
        while (StillOnTheWay(*pointLeft, signIn)) {
            Drive();
            co_await engine::WaitForSeconds{0.001f};
        }

        Unload();
        co_await engine::WaitForSeconds{0.5f};

        carAnimation->SetEnabled(true);
        // The same direction as on the way in.
        const int signOut = Sign((gameObject()->localPosition() - pointRight->localPosition()).Normalized().x);
        while (StillOnTheWay(*pointRight, signOut)) {
            Drive();
            co_await engine::WaitForSeconds{0.001f};
        }
    } catch (...) {
        // A trip that failed still ends: the truck is back and counts down again, so one
        // fault never stops the deliveries. The guard logs and counts the fault.
        ComeBack();
        throw;
    }
    ComeBack();
}

void CarBehavior::ComeBack() {
    gameObject()->SetLocalPosition(startPoint);
    if (engine::Animator* a = carAnimation.get()) a->SetEnabled(true);
    carArrivalTime->SetEnabled(true);
}

// At the dock, all in one frame.
void CarBehavior::Unload() {
    engine::GameObject* self = gameObject();
    self->SetLocalPosition(pointLeft->localPosition());  // a truck that passed the dock stops on it
    carAnimation->SetEnabled(false);
    managerAnim->Play("Manager");

    GameManager& gm = *GameManager::GM;
    // Amounts at the top of the range hold there instead of overflowing to infinity.
    const auto held = &Income::HeldAtTop;
    const double sum = held(std::accumulate(gm.storageBoxesProfits.begin(), gm.storageBoxesProfits.end(), 0.0));
    // The income per second of this loop, before the profit boost; the factor is a float's.
    const float speed = engine::Time::timeScale() * gm.speedBoost;
    const double deliveryTime = UpdateData::updates["运货"].GetData(0, 0);
    gm.offlineEarningsOneSecond = held(sum / (deliveryTime / speed));
    Statistics::Delivered(gm.offlineEarningsOneSecond);
    const double payout = held(sum * gm.profitBoost);
    gm.storageBoxesProfits.clear();
    gm.amountBoxesStore = 0;
    Lvl::LV->IncreaseExpLvl(payout);
    Income::I->ChangeCoins(payout);

    engine::GameObject* label = self->scene().Instantiate(gm.prefabBoxToCar, self->parent());
    label->GetComponent<BoxMoveToCar>()->textIncome->text = "+" + NumberSystem::Output(payout);
    label->GetChild(1)->SetActive(gm.profitBoost == 3);  // the profit boost's badge

    UIUpdateBehavior* panel = UIUpdateBehavior::UB.get();
    if (panel->panelUpdate->activeInHierarchy()) panel->UIChangeMultiplier(panel->currentUIImageMuliplier.get());
}
