#pragma once
// The menu's large ball: wears the browsed skin and, while nothing else plays, cycles through
// random idle extras; after a lost level it loops its lose animation instead.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class SkeletonAnimation;
}

namespace rb::game {

class BallMenuController final : public Component {
public:
    WeakRef<SkeletonAnimation> ball;  // unset: the skeleton on this object
    std::vector<std::string> mix{"idle", "smile", "mix_wink", "mix_laugh", "mix_cool", "mix_hop", "mix_surprised"};
    std::string loseAnim = "lose";

    void Awake() override;

    void ApplySkin(const std::string& skin);
    // One random animation of `mix`, once; when it completes the next one is picked.
    void PlayRandomMix();
    // loseAnim on track 0, looping; ends the random chain.
    void PlayLose();

private:
    SkeletonAnimation* View();
    // Bumped by every call that replaces track 0, so a completion of a replaced mix
    // never restarts the chain.
    uint32_t _chain = 0;
};

}  // namespace rb::game
