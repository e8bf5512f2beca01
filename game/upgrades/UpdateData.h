#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

// Builds the upgrade tracks of the delivery service and of every floor, binds the floors
// of the scene at start-up and keeps the affordability markers and purchase buttons.
class UpdateData : public engine::Component {
public:
    // One upgrade track: the price of every next level and the values at every level.
    class Update {
    public:
        int currentUpdate = 0;
        int maxUpdate = 998;
        std::vector<double> allCostUpdates;
        // Delivery: row 0 = delivery time. Floor: row 0 = production time, row 1 = box price.
        std::vector<std::vector<double>> data;
        engine::Ref<engine::Button> glow;
        std::vector<std::string> updateDescription;

        // Row indexData at level index currentUpdate + updateLvl; out of range throws.
        double GetData(int indexData, int updateLvl) const;
    };

    // The tracks by key, in the order they were added: "运货", then "FLOOR0", "FLOOR1", ...
    class Registry {
    public:
        // Adding a key twice is refused, as a dictionary would.
        void Add(const std::string& key, std::shared_ptr<Update> track);
        bool ContainsKey(const std::string& key) const { return index_.count(key) != 0; }
        // Throws std::out_of_range for a missing key.
        Update& operator[](const std::string& key) const;
        Update* Find(const std::string& key) const;
        std::vector<std::string> Keys() const;
        std::size_t size() const { return entries_.size(); }
        void Clear();
        auto begin() const { return entries_.begin(); }
        auto end() const { return entries_.end(); }

    private:
        std::vector<std::pair<std::string, std::shared_ptr<Update>>> entries_;
        std::map<std::string, std::size_t> index_;
    };

    // The current runtime's registry under its static name.
    class RuntimeRegistry {
    public:
        Registry& get() const { return registry_.Get(); }
        void Add(const std::string& key, std::shared_ptr<Update> track) const { get().Add(key, std::move(track)); }
        bool ContainsKey(const std::string& key) const { return get().ContainsKey(key); }
        Update& operator[](const std::string& key) const { return get()[key]; }
        Update* Find(const std::string& key) const { return get().Find(key); }
        std::vector<std::string> Keys() const { return get().Keys(); }
        std::size_t size() const { return get().size(); }
        void Clear() const { get().Clear(); }
        auto begin() const { return get().begin(); }
        auto end() const { return get().end(); }

    private:
        engine::RuntimeLocal<Registry> registry_;
    };

    static constexpr int kLevels = 999;

    static inline engine::RuntimeRef<UpdateData> UD;
    static inline RuntimeRegistry updates;
    engine::Ref<engine::Button> GlowClock;
    std::vector<engine::Ref<engine::Button>> GlowWorkers;
    std::vector<engine::Ref<engine::Button>> byFloors;
    std::vector<engine::Ref<engine::Button>> byAdsFloors;
    std::vector<double> costsFloors;
    std::vector<double> profitsFloors;
    int adsFloorDivider = 3;
    int openFloorEachAmountLvl = 0;
    std::vector<engine::SpritePtr> products;
    std::vector<engine::SpritePtr> localProducts;
    std::vector<engine::SpritePtr> specialListForChoicesProducts;
    std::vector<engine::SpritePtr> workers;
    std::vector<engine::SpritePtr> walls;

    // Once, from the start-up: binds the scene, builds every track, then loads the save.
    void SetupInicialization();
    // After every balance change: markers on every track, floor purchase buttons.
    void CheckAvailableUpdate();
    // After an upgrade: a floor's box price label.
    void UpdateUIDataGame(engine::GameObject* objectUpdate);

    // The tables alone, for tests and benchmarks; SetupInicialization uses them.
    static std::shared_ptr<Update> BuildDeliveryTrack();
    static std::vector<double> BuildFloorTimeRow();
    static std::shared_ptr<Update> BuildFloorTrack(double base, double profit, const std::vector<double>& timeRow);

    // Base prices of floors 1..19 and base box prices of floors 0..19, as stored.
    static const std::vector<double> kCostsFloors;
    static const std::vector<double> kProfitsFloors;

private:
    void BasicInicialization();
};
