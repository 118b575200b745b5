#pragma once

#include "assets/vorn/ClipSet.h"
#include "assets/vorn/ImportOptions.h"

namespace Vessa::Plix {
struct AnimationTrack;
}

namespace Vessa::Vorn {

using BoneMap = CaseBlindMap<Handle<Transform>>;

/// Turns tracks, which know bones by name, into clips, which know them by path: one for each region of
/// the body, or one for several. It sorts the bones once, when it is made.
class AnimationClipBuilder {
public:
    AnimationClipBuilder(std::string assetId, ImportOptions options);

    /// A track on the animation root, or on a bone outside it, costs its layer the whole clip.
    ClipSet CreateAnimationClips(const std::vector<Plix::AnimationTrack>& tracks) const;

    /// The bones of each region; those of the imported package itself are under Other1.
    static OrderedMap<AnimLayers, BoneMap> CharacterizeBones(const BoneMap& head, const BoneMap& body,
                                                             const BoneMap& own);
    static std::string GetAnimationClipName(const std::string& assetId, AnimLayers layer);
    /// Empty when the target is the root or does not lie below it.
    static std::string GetRelativePath(Handle<Transform> target, Handle<Transform> root);

private:
    struct PlacedTrack;

    PlacedTrack Place(const std::string& name, const Plix::AnimationTrack& track) const;
    Handle<AnimationClip> CreateAnimationClip(AnimLayers layer, const std::vector<PlacedTrack>& tracks) const;

    std::string _assetId;
    ImportOptions _options;
    OrderedMap<AnimLayers, BoneMap> _bones;
};

} // namespace Vessa::Vorn
