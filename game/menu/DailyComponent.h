#pragma once
// One day of the daily gift: its prizes (coins, lives, a skin), a tick once claimed, grey when
// its day passed unclaimed, and today's brighter background.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/DailyGiftData.h"

namespace rb {
class SkeletonAnimation;
class Text;
class UiImage;
}  // namespace rb

namespace rb::game {

class DailyComponent final : public Component {
public:
    enum class DailyGiftStatus { Wait = 0, Ready = 1, Claimed = 2, NotClaimed = 3 };

    std::string todaySprite, notTodaySprite;  // backgrounds (atlas regions)
    WeakRef<UiImage> bgImage;
    WeakRef<GameObject> coinObj, heartObj, tickObj, grayObj;
    WeakRef<SkeletonAnimation> ballSkel;
    WeakRef<Text> valueText;

    void Init(const DailyGiftItem& dailyGift, DailyGiftStatus status, bool today, std::function<void()> claimAction);
    void SetClaimed();

    DailyGiftStatus status() const { return _status; }
    bool today() const { return _today; }

private:
    void ApplyItem(const ItemData& item);
    void ApplyStatus();

    DailyGiftItem _dailyGift;
    std::function<void()> _claimAction;
    DailyGiftStatus _status = DailyGiftStatus::Wait;
    bool _today = false;
};

}  // namespace rb::game
