/*
 * Holds the process-wide settings object, built on first access from the stored record or, when
 * none loads, from first-run defaults. Loading, migrating and bounding change memory only; Save
 * writes the result back.
 */
#include "data/CommonSetting.h"

#include "data/Bounds.h"
#include "data/RecordStore.h"
#include "engine/core/Random.h"

namespace {
std::unique_ptr<CommonSetting>& Shared() {
    static std::unique_ptr<CommonSetting> instance;
    return instance;
}
}

int32_t CommonSetting::RandomUserGroup() { return engine::Random::Range(0, 100) < 50 ? 0 : 1; }

CommonSetting& CommonSetting::Instance() {
    auto& instance = Shared();
    if (!instance) {
        if (auto loaded = RecordStore::Load<CommonSetting>(PrefsKey)) {
            instance = std::make_unique<CommonSetting>(*loaded);
            // Migration precedes Bound, so the values it fills in pass through the same limits as
            // the stored ones.
            if (!instance->Version128) instance->Version128Migrate();
            instance->Bound();
        } else {
            instance = std::make_unique<CommonSetting>();
            instance->Intial();
        }
    }
    return *instance;
}

// Destroys the object, so references obtained from Instance() earlier dangle; the next Instance()
// call loads afresh.
void CommonSetting::ResetInstance() { Shared().reset(); }

void CommonSetting::Version128Migrate() {
    Version128 = true;
    WinDealVungleCount = WinDealCount;
    UserGroup = RandomUserGroup();
    KingAlert = 5;
}

void CommonSetting::Intial() {
    KingAlert = 5;
    LaunchCount = 0;
    IsRated = false;
    IsRateScreenShow = false;
    IsSound = true;
    Version127 = true;
    Version128 = true;
    WinDealVungleCount = WinDealCount;
    UserGroup = RandomUserGroup();
}

// Counter floors at zero while Signed keeps negatives: a stored -3 becomes 0 in LaunchCount but
// stays -3 in KingAlert.
void CommonSetting::Bound() {
    Bounds::Counter(LaunchCount);
    Bounds::Counter(WinCount);
    Bounds::Signed(WinDealVungleCount);
    Bounds::Signed(KingAlert);
}

void CommonSetting::Save() { RecordStore::Store(PrefsKey, *this); }
