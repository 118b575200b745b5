#pragma once

#include "engine/animation/ClipTracks.h"
#include "engine/scene/Transform.h"

#include <map>

class AnimationClip;
class MemberInfo;

/// Which objects a layer may move. A name stands for the objects of that name and all below them.
struct BoneMask {
    /// Empty is everything.
    std::vector<std::string> Only;
    std::vector<std::string> Except;

    bool Allows(std::string_view path) const;
    bool operator==(const BoneMask&) const = default;
};

/// Blends clips, layer upon layer, and writes the result to the objects below a root. It touches only what some
/// clip drives, and finds its objects again whenever the tree below the root has changed.
class PoseMixer {
public:
    /// The clips of a layer share it by their weights.
    void Add(AnimationClip& clip, float time, float weight, const BoneMask& mask = {});
    /// Lays what was added over the earlier layers; where its weights come to less than 1, they show through.
    void CloseLayer(float weight = 1);
    void Write(Transform& root);

private:
    struct Slot {
        Vector4 LayerSum;
        Vector4 Value;
        float LayerWeight = 0;
        unsigned LayerMask = 0;
        unsigned Mask = 0;
        TrackTarget::Kind Of;
        Transform* Bone = nullptr;
        Handle<Component> Holder;
        const MemberInfo* Field = nullptr;
    };

    struct Binding {
        std::shared_ptr<const ClipTracks> Tracks;
        BoneMask Mask;
        /// For each track; -1 where it is not to be played.
        std::vector<int> Slots;
    };

    const Binding& BindingOf(const std::shared_ptr<const ClipTracks>& tracks, const BoneMask& mask);
    int SlotOf(const TrackTarget& target);
    void FindObjects(Transform& root);
    static void FindField(Slot& slot, std::string_view name);
    static void WriteSlot(const Slot& slot);

    std::vector<Slot> _slots;
    std::map<TrackTarget, int> _slotsByTarget;
    std::vector<Binding> _bindings;
    /// What the objects were found below, and that tree's version then.
    const Transform* _foundIn = nullptr;
    std::optional<unsigned> _hierarchyVersion;
};
