#pragma once
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class CarBehavior;

// The countdown to the next truck. Disabled in the scene; the load (or the first floor
// of a new game) enables it, the truck's return enables it again.
class CarArrivalTime : public engine::Component {
public:
    engine::Ref<engine::Text> textInfoManager;
    double time = 0;
    engine::Ref<CarBehavior> carBehavior;

    void Start() override;
    void Update() override;

    // Seconds rounded to one decimal, ties to even, in shortest form ("4.3", "5").
    static std::string TimeText(double seconds);

private:
    static double Tenths(double seconds);
    // The rounded countdown last formatted, and its text.
    std::optional<double> shownRounded_;
    std::string shownText_;
};
