#pragma once
// One chest of the lottery. The first is opened free, the rest by a rewarded advertisement; the
// lid opens, then the prize inside shows: coins counted into the menu, or a skin celebrated. The
// prize is handed over once, when the lid is up or when the lottery closes first.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/ItemData.h"

namespace rb {
class Button;
class GameObject;
class SkeletonAnimation;
class Text;
}  // namespace rb

namespace rb::game {

class PopupLottery;

class ChestItem final : public Component {
public:
    static constexpr const char* kAdPlacement = "lottery_open";

    WeakRef<Button> freeOpenButton, openByAdButton;
    WeakRef<GameObject> openedObj, priceObj, coinObj;
    WeakRef<SkeletonAnimation> ball, chest;
    WeakRef<Text> coinValue;
    std::string openAnim = "open";
    std::string closedAnim = "idle";  // played while it waits

    // Closed again, with the free button up; the lottery switches it to the advertisement
    // button once any chest has opened.
    void Init(PopupLottery* lottery);
    void SetOpenByAd();
    void FreeOpen();
    void OpenByAd();
    // Hands the drawn prize over now, if it has not been yet.
    void Reveal();

    bool opened() const { return _opened; }
    bool revealed() const { return _revealed; }
    const std::optional<ItemData>& prize() const { return _prize; }

private:
    void Open();

    WeakRef<PopupLottery> _lottery;
    std::optional<ItemData> _prize;
    bool _opened = false;
    bool _revealed = false;
    int _round = 0;  // counts Init calls, so the lid of an earlier round hands over nothing
};

}  // namespace rb::game
