#pragma once
// The level's backdrop: four sprite layers with a morning, a noon and a night set. The scene
// editor's authoring aid copies the chosen set into the layers; at run time they keep what the
// scene stored.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class Sprite;
class SpriteRenderer;
}  // namespace rb

namespace rb::game {

// Background, background effect, house effect, cloud.
struct BackgroundSet {
    std::shared_ptr<const Sprite> backGround, backGroundFx, houseFx, cloud;
};

class Background final : public Component {
public:
    WeakRef<SpriteRenderer> backGround, backGroundFx, houseFx, cloud;
    BackgroundSet morning, noon, night;
    bool isMorning = false;
    bool isNoon = false;
    bool isNight = true;

    // The set of the first flag that is on, night before morning before noon; none when all
    // are off.
    const BackgroundSet* SelectedSet() const;
    // The authoring aid: copies the selected set into the four layers. Missing layers are
    // passed over; false when no flag is on and nothing changed.
    bool ApplySelectedSet();
};

}  // namespace rb::game
