#pragma once
// One posable instance of a SkeletonData: the current local pose of every bone, the attachment
// and colour of every slot, the skin, and the world transforms computed from them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Transform.h"

namespace rb {

struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose, as in BoneData
    Affine2 world;            // skeleton space -> after UpdateWorldTransform
};

struct Slot {
    const Attachment* attachment = nullptr;  // none shows nothing
    Color color;
};

// What one visible slot shows: draw it in this order, back to front.
struct SkeletonQuad {
    const std::string* region = nullptr;  // atlas region name
    Affine2 world;            // maps the picture's own space (pivot at 0,0, units) into the world
    float width = 0, height = 0;  // units; 0 keeps the region's own size
    Color color;
    int slot = 0;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // Picks the skin by name (nothing for an unknown name; logs it). Slots that show an
    // attachment of the same name in the new skin change at once; returns false when unknown.
    bool SetSkin(std::string_view skinName);
    const Skin* skin() const { return skin_; }
    std::string SkinName() const { return skin_ ? skin_->name : std::string(); }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // Looks up an attachment by name for a slot: the current skin first, then "default".
    const Attachment* GetAttachment(int slot, std::string_view attachmentName) const;
    // Shows a named attachment on a slot (empty hides it). False when no skin has it.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* FindBone(std::string_view name);

    bool flipX = false;       // mirrors the whole skeleton about its origin
    bool flipY = false;
    Color color;              // tint over every slot

    // Computes every bone's world matrix from the local pose, parents first.
    void UpdateWorldTransform();
    // The visible slots' pictures in draw order; root maps skeleton space into the world.
    std::vector<SkeletonQuad> Quads(const Affine2& root = {}) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    const Skin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

// Local matrix of a placement: translate, then rotate (degrees), then scale.
Affine2 ComposeAffine(float x, float y, float rotationDeg, float scaleX, float scaleY);

}  // namespace rb
