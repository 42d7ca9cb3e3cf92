/*
 * Holds one skeleton's current pose and turns it into a list of pictures to draw. Bones and slots
 * are changed first, UpdateWorldTransform then folds the local values into world matrices, and
 * Quads reads those matrices, so a pose changed without that middle step is still drawn with the
 * old ones. The skin and the attachments are raw pointers into the shared data, which data_ keeps
 * alive.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/core/Log.h"

namespace rb {

Affine2 ComposeAffine(float x, float y, float rotationDeg, float scaleX, float scaleY) {
    float r = rotationDeg * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // The first pair is where the x axis lands, the second the y axis. With rotation 90, scaleX 2
    // and scaleY 1 they are about (0, 2) and (-1, 0), so the point (1, 0) goes to (x, y + 2).
    return Affine2{cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    // Must come before the setup pose, which looks attachments up through skin_.
    skin_ = data_->DefaultSkin();
    SetToSetupPose();
    UpdateWorldTransform();
}

bool Skeleton::SetSkin(std::string_view skinName) {
    const Skin* next = data_->FindSkin(skinName);
    if (!next) {
        Log::Warn("Skeleton \"" + data_->name + "\": no skin \"" + std::string(skinName) + "\"");
        return false;
    }
    // Each slot keeps what it shows by name, now seen through the new skin; an empty slot tries
    // its setup attachment, which may exist in this skin only.
    std::vector<std::string> shown(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i)
        shown[i] = slots_[i].attachment ? slots_[i].attachment->name : data_->slots[i].attachment;
    skin_ = next;
    // A name found neither in the new skin nor in the default one leaves the slot empty.
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i].attachment = GetAttachment(static_cast<int>(i), shown[i]);
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& d = data_->bones[i];
        Bone& b = bones_[i];
        b.x = d.x;
        b.y = d.y;
        b.rotation = d.rotation;
        b.scaleX = d.scaleX;
        b.scaleY = d.scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& d = data_->slots[i];
        slots_[i].color = d.color;
        slots_[i].attachment = d.attachment.empty() ? nullptr : GetAttachment(static_cast<int>(i), d.attachment);
    }
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view attachmentName) const {
    if (attachmentName.empty()) return nullptr;
    if (skin_)
        if (const Attachment* a = skin_->Find(slot, attachmentName)) return a;
    // Skipped when the default skin is the current one, as that search has just failed.
    if (const Skin* def = data_->DefaultSkin(); def && def != skin_) return def->Find(slot, attachmentName);
    return nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    int slot = data_->FindSlot(slotName);
    if (slot < 0) return false;
    if (attachmentName.empty()) {
        slots_[static_cast<size_t>(slot)].attachment = nullptr;
        return true;
    }
    const Attachment* a = GetAttachment(slot, attachmentName);
    if (!a) return false;
    slots_[static_cast<size_t>(slot)].attachment = a;
    return true;
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

void Skeleton::UpdateWorldTransform() {
    Affine2 flip{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        Affine2 local = ComposeAffine(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        // A parent has a lower index than its child, so its matrix is already from this pass. The
        // flip enters at the root and reaches the rest through it: with flipX, an unrotated,
        // unscaled root at x 10 lands at -10 and its child at local x 5 lands at -15.
        int parent = data_->bones[i].parent;
        b.world = parent < 0 ? flip * local : bones_[static_cast<size_t>(parent)].world * local;
    }
}

std::vector<SkeletonQuad> Skeleton::Quads(const Affine2& root) const {
    std::vector<SkeletonQuad> out;
    out.reserve(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.attachment) continue;
        Color c{s.color.r * color.r, s.color.g * color.g, s.color.b * color.b, s.color.a * color.a};
        if (c.a <= 0) continue;
        const Attachment& a = *s.attachment;
        const Bone& bone = bones_[static_cast<size_t>(data_->slots[i].bone)];
        SkeletonQuad q;
        q.region = &a.region;
        // Read from right to left: picture to bone, bone to skeleton, skeleton to world.
        q.world = root * bone.world * ComposeAffine(a.x, a.y, a.rotation, a.scaleX, a.scaleY);
        q.width = a.width;
        q.height = a.height;
        q.color = c;
        // Hidden slots are skipped, so the position in the list is not the slot index.
        q.slot = static_cast<int>(i);
        out.push_back(q);
    }
    return out;
}

}  // namespace rb
