#pragma once
// A boss that a room trigger lets in once the arena's warning has played.
namespace rb::game {

class IBoss {
public:
    virtual ~IBoss() = default;
    virtual void BossAppear() = 0;
};

}  // namespace rb::game
