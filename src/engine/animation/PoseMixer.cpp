/*
 * Blends tracks in slots, one for each target, and writes the result to a tree of transforms. For
 * each layer from the bottom up, callers Add its clips and then call CloseLayer, which folds the
 * sums into the slots' values; Write comes last and clears the masks for the next frame. Bindings
 * remember which slot each track feeds under a given bone mask.
 */
#include "engine/animation/PoseMixer.h"

#include "engine/animation/AnimationClip.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/ClassInfo.h"

#include <algorithm>

namespace {

using Kind = TrackTarget::Kind;

/// The position of this child carries a figure's heel lift.
constexpr std::string_view LiftedChild = "Body";

// Takes the components whose bit is set from `value`, the others from `base`: mask 5 takes X and
// Z.
Vector4 Merged(Vector4 base, Vector4 value, unsigned mask)
{
    return {mask & 1 ? value.X : base.X, mask & 2 ? value.Y : base.Y, mask & 4 ? value.Z : base.Z,
            mask & 8 ? value.W : base.W};
}

Vector3 Merged(Vector3 base, Vector4 value, unsigned mask)
{
    return Merged(Vector4::From(base, 0), value, mask).XYZ();
}

/// Of the two quaternions for a rotation, the one on the short way from `other`.
Vector4 Nearest(Vector4 value, Vector4 other, Kind kind)
{
    // A quaternion and its negative are the same rotation, but summed with opposite signs they
    // would cancel out.
    return kind == Kind::Rotation && Vector4::Dot(value, other) < 0 ? value * -1 : value;
}

}

bool BoneMask::Allows(std::string_view path) const
{
    if (Only.empty() && Except.empty())
        return true;
    // The slashes make whole names match: "Arm" is found in "/Hips/Arm/Hand/" but not in
    // "/Hips/LeftArm/". A name in `Except` wins over one in `Only`.
    const std::string enclosed = fmt::format("/{}/", path);
    const auto isOnPath = [&](const std::string& name) { return enclosed.find('/' + name + '/') != std::string::npos; };
    return (Only.empty() || std::ranges::any_of(Only, isOnPath)) && std::ranges::none_of(Except, isOnPath);
}

void PoseMixer::Add(AnimationClip& clip, float time, float weight, const BoneMask& mask)
{
    // Written this way round, the test also turns away NaN.
    if (!(weight > 0))
        return;
    const Binding& binding = BindingOf(clip.Tracks(), mask);
    // Slots has one entry for each track in the same order, so the index must advance for skipped
    // tracks too.
    const int* index = binding.Slots.data();
    for (const Track& track : binding.Tracks->Tracks) {
        if (*index >= 0) {
            Slot& slot = _slots[*index];
            slot.LayerSum = slot.LayerSum + Nearest(track.Evaluate(time), slot.LayerSum, slot.Of) * weight;
            slot.LayerWeight += weight;
            slot.LayerMask |= track.Mask;
        }
        ++index;
    }
}

void PoseMixer::CloseLayer(float weight)
{
    for (Slot& slot : _slots) {
        if (slot.LayerMask == 0)
            continue;
        if (weight > 0) {
            // The mask is set only by Add, which takes only weights above 0, so this does not
            // divide by 0.
            const Vector4 value = slot.LayerSum / slot.LayerWeight;
            // Two clips at 0.25 each give their average a share of 0.5; weights that sum to 1.5
            // count as 1.
            const float share = std::min(slot.LayerWeight, 1.f) * weight;
            // Where no earlier layer gave a component, the layer's own value stands in. A first
            // layer with value 4 and weight 0.5 therefore yields 4, not 2.
            const Vector4 below = Merged(value, slot.Value, slot.Mask);
            slot.Value = Merged(below, share >= 1 ? value : Vector4::Lerp(below, Nearest(value, below, slot.Of), share),
                                slot.LayerMask);
            slot.Mask |= slot.LayerMask;
        }
        // Cleared even at weight 0, or the sums would leak into the next layer.
        slot.LayerSum = {};
        slot.LayerWeight = 0;
        slot.LayerMask = 0;
    }
}

void PoseMixer::Write(Transform& root)
{
    // The version is also empty after SlotOf made a slot, which forces a search although the tree
    // is unchanged.
    if (_foundIn != &root || _hierarchyVersion != root.HierarchyVersion())
        FindObjects(root);
    for (Slot& slot : _slots) {
        if (slot.Mask != 0 && slot.Bone && !slot.Bone->IsDestroyed())
            WriteSlot(slot);
        slot.Mask = 0;
    }
}

void PoseMixer::WriteSlot(const Slot& slot)
{
    Transform& bone = *slot.Bone;
    switch (slot.Of) {
    case Kind::Position: return bone.SetLocalPosition(Merged(bone.LocalPosition(), slot.Value, slot.Mask));
    case Kind::Scale: return bone.SetLocalScale(Merged(bone.LocalScale(), slot.Value, slot.Mask));
    case Kind::EulerAngles: return bone.SetLocalEulerAngles(Merged(bone.LocalEulerAngles(), slot.Value, slot.Mask));
    case Kind::Rotation: {
        const Quaternion now = bone.LocalRotation();
        const auto [x, y, z, w] = Merged(Vector4{now.X, now.Y, now.Z, now.W}, slot.Value, slot.Mask);
        // Weighted sums and lerps of quaternions are not of unit length.
        return bone.SetLocalRotation(Quaternion{x, y, z, w}.Normalized());
    }
    case Kind::Field:
        if (slot.Holder) {
            const bool isFlag = slot.Field->Type->TypeKind == TypeInfo::Kind::Bool;
            slot.Field->Set(Instance::Of(*slot.Holder),
                            isFlag ? Value::From(slot.Value.X > 0.5f) : Value::From(slot.Value.X));
        }
    }
}

const PoseMixer::Binding& PoseMixer::BindingOf(const std::shared_ptr<const ClipTracks>& tracks, const BoneMask& mask)
{
    for (const Binding& binding : _bindings)
        if (binding.Tracks == tracks && binding.Mask == mask)
            return binding;

    // Enough for all that plays at once; the oldest are quickly made again.
    constexpr std::size_t mostBindings = 48;
    // Erasing and adding move the bindings, so a returned reference holds only until the next
    // call.
    if (_bindings.size() >= mostBindings)
        _bindings.erase(_bindings.begin());
    Binding& binding = _bindings.emplace_back(Binding{tracks, mask});
    for (const Track& track : tracks->Tracks) {
        const TrackTarget& target = track.Target;
        // Only a direct child of the root has exactly this path; "Hips/Body" keeps its position
        // track.
        const bool plays = mask.Allows(target.Path) && !(target.Of == Kind::Position && target.Path == LiftedChild);
        binding.Slots.push_back(plays ? SlotOf(target) : -1);
    }
    return binding;
}

int PoseMixer::SlotOf(const TrackTarget& target)
{
    // The size before the push is the index of the slot added below. Slots are never removed, so
    // the indices kept in bindings stay valid.
    const auto [entry, isNew] = _slotsByTarget.try_emplace(target, _slots.size());
    if (isNew) {
        _slots.push_back({.Of = target.Of});
        _hierarchyVersion.reset();
    }
    return entry->second;
}

void PoseMixer::FindObjects(Transform& root)
{
    _foundIn = &root;
    _hierarchyVersion = root.HierarchyVersion();
    const std::string* lastPath = nullptr;
    Transform* bone = nullptr;
    for (const auto& [target, index] : _slotsByTarget) {
        // The map orders targets by path first, so those of one object are neighbours and share
        // one search.
        if (!lastPath || *lastPath != target.Path)
            bone = target.Path.empty() ? &root : root.Find(target.Path).Get();
        lastPath = &target.Path;
        _slots[index].Bone = bone;
        if (bone && target.Of == Kind::Field)
            FindField(_slots[index], target.Field);
    }
}

void PoseMixer::FindField(Slot& slot, std::string_view name)
{
    slot.Holder = nullptr;
    // The last dot parts class from member, so "A.B.C" is member "C" of class "A.B".
    const std::size_t dot = name.rfind('.');
    const ClassInfo* wanted = dot == name.npos ? nullptr : ClassInfo::Find(name.substr(0, dot));
    slot.Field = wanted ? wanted->FindMember(name.substr(dot + 1)) : nullptr;
    if (!slot.Field || !slot.Field->CanWrite())
        return;
    for (Component* component : slot.Bone->GetObject()->ComponentPointers()) {
        // A derived class matches too, and the first matching component is taken.
        if (const ClassInfo* type = ClassInfo::Find(*component); type && type->IsA(wanted->Id())) {
            slot.Holder = component;
            return;
        }
    }
}
