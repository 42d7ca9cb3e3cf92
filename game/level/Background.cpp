/*
 * Resolves the three time flags to one sprite set and copies from that set alone, so the layers
 * cannot end up mixing two times of day.
 */
#include "game/level/Background.h"

#include "engine/render/SpriteRenderer.h"

namespace rb::game {

const BackgroundSet* Background::SelectedSet() const {
    // isNight starts out true, so turning on isMorning alone still gives the night set; isNight
    // has to be cleared as well.
    if (isNight) return &night;
    if (isMorning) return &morning;
    if (isNoon) return &noon;
    return nullptr;
}

bool Background::ApplySelectedSet() {
    const BackgroundSet* set = SelectedSet();
    if (!set) return false;
    auto copy = [](WeakRef<SpriteRenderer>& layer, const std::shared_ptr<const Sprite>& sprite) {
        if (SpriteRenderer* r = layer.Get()) r->sprite = sprite;
    };
    copy(backGround, set->backGround);
    copy(backGroundFx, set->backGroundFx);
    copy(houseFx, set->houseFx);
    copy(cloud, set->cloud);
    return true;
}

}  // namespace rb::game
