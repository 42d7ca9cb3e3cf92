/*
 * Compares the installed version with versionReview as exact text and switches its object off on a
 * match; an override, when set, takes the place of the build's version.
 */
#include "game/data/ReviewVersionHider.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "game/data/GameDataManager.h"

namespace rb::game {

namespace {
// A function-local static, so it is constructed on first use whatever the initialisation order
// elsewhere.
std::optional<std::string>& Override() {
    static std::optional<std::string> version;
    return version;
}
}  // namespace

std::string ReviewVersionHider::InstalledVersion() {
    return Override() ? *Override() : platform::Device::AppVersion();
}

void ReviewVersionHider::OverrideInstalledVersion(std::optional<std::string> version) { Override() = std::move(version); }

bool ReviewVersionHider::IsReviewVersion() {
    GameDataManager* data = GameDataManager::Instance();
    return data && InstalledVersion() == data->versionReview;
}

void ReviewVersionHider::Start() {
    if (IsReviewVersion()) gameObject()->SetActive(false);
}

}  // namespace rb::game
