/*
 * Sorts the bones of the head, the body and the package itself into regions on construction, then
 * turns tracks into clips in three steps. Place finds a track's bone and region by name, the
 * tracks are grouped by region or into one group, and CreateAnimationClip writes a curve for each
 * known channel under the bone's path. A track without a bone travels on with a null Bone and is
 * reported in the last step if its layer is wanted. A layer that yields no clip is missing from
 * the result.
 */
#include "assets/vorn/AnimationClipBuilder.h"

#include "assets/plix/AnimationBlock.h"
#include "assets/vorn/VornAssetImporter.h"
#include "assets/vorn/VornRootComponent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Transform.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

#include <array>

namespace Vessa::Vorn {
namespace {

using enum AnimLayers;

// Compared with the track's stored name, case included, before ReplaceTracks renames it.
const std::set<std::string> IgnoreTracks = {
    "dummy_head",
    "dummy_eye_R_up",
    "dummy_eye_R_down",
    "dummy_eye_L_up",
    "dummy_eye_L_down",
    "eye_color_R.diffuse.Level_0.Eye_Texture.uOffset",
    "eye_color_R.diffuse.Level_0.Eye_Texture.vOffset",
    "eye_color_L.diffuse.Level_0.Eye_Texture.uOffset",
    "eye_color_L.diffuse.Level_0.Eye_Texture.vOffset",
    "eye_color.diffuse.Map_#1.uOffset",
    "eye_color.diffuse.Map_#1.vOffset",
};

const OrderedMap<std::string, std::string> ReplaceTracks = {{"tooth_up", "UpperTooth"}, {"tooth_down", "LowerTooth"}};

const OrderedMap<std::string, std::string> CurvePropertyMap = {
    {"rq_x", "localRotation.x"},  {"rq_y", "localRotation.y"},  {"rq_z", "localRotation.z"},
    {"rq_w", "localRotation.w"},  {"pos_x", "localPosition.x"}, {"pos_y", "localPosition.y"},
    {"pos_z", "localPosition.z"}, {"scale_x", "localScale.x"},  {"scale_y", "localScale.y"},
    {"scale_z", "localScale.z"},
};

/// A bone met twice in one region is an error: the package is not what its tracks were made for.
void AddSubtree(const Handle<Transform>& transform, const BoneMap& source, BoneMap& layer)
{
    // A bone that the source lacks is left out, but its children are still visited, so a gap does
    // not cut off the bones below it.
    if (source.contains(transform->Name()))
        layer.Add(transform->Name(), transform);
    for (const auto& child : transform->Children())
        AddSubtree(child, source, layer);
}

BoneMap Subtrees(const BoneMap& source, std::initializer_list<const char*> tops)
{
    BoneMap layer;
    for (const char* name : tops)
        if (const auto top = source.ValueOr(name))
            AddSubtree(top, source, layer);
    return layer;
}

BoneMap BonesOf(const Handle<VornRootComponent>& package)
{
    return package ? package->Bones : BoneMap();
}

} // namespace

// Track points into the vector given to CreateAnimationClips, so a PlacedTrack must not outlive
// that vector.
struct AnimationClipBuilder::PlacedTrack {
    std::string Name;
    const Plix::AnimationTrack* Track;
    AnimLayers Layer;
    Handle<Transform> Bone;
};

// The bones are computed from _options, so _bones must stay declared after it in the class:
// members are initialized in the order of their declaration.
AnimationClipBuilder::AnimationClipBuilder(std::string assetId, ImportOptions options)
    : _assetId(std::move(assetId)), _options(std::move(options)),
      _bones(CharacterizeBones(BonesOf(_options.HeadComponent), BonesOf(_options.BodyComponent),
                               BonesOf(_options.VornComponent)))
{
}

OrderedMap<AnimLayers, BoneMap> AnimationClipBuilder::CharacterizeBones(const BoneMap& head, const BoneMap& body,
                                                                        const BoneMap& own)
{
    // Place searches the layers in this order, so a bone of the package itself wins over a body
    // bone of the same name. UpperBody starts as the whole body and is cut down below.
    OrderedMap<AnimLayers, BoneMap> layers = {
        {Other1, own},
        {Head, body.contains("dummy_head") ? Subtrees(body, {"dummy_head"})
                                           : Subtrees(head, {"dummy_head", "dummy_head_new"})},
        {UpperBody, body},
        {LowerBody, Subtrees(body, {"Bip01 L Thigh", "Bip01 R Thigh"})},
        {LeftArm, Subtrees(body, {"Bip01 L Clavicle"})},
        {RightArm, Subtrees(body, {"Bip01 R Clavicle"})},
    };
    // These two are added without their subtrees, which would pull the bones below them into
    // LowerBody as well.
    for (const char* name : {"Bip01 Pelvis", "Bip01"})
        if (body.contains(name))
            layers.at(LowerBody).Add(name, body.at(name));
    // Runs last so that the two bones just added leave UpperBody too; otherwise Place would find
    // them there, as it searches UpperBody before LowerBody.
    for (const AnimLayers region : {Head, LowerBody, LeftArm, RightArm})
        for (const auto& [name, bone] : layers.at(region))
            layers.at(UpperBody).erase(name);
    return layers;
}

AnimationClipBuilder::PlacedTrack AnimationClipBuilder::Place(const std::string& name,
                                                              const Plix::AnimationTrack& track) const
{
    // RootTransform is the key in the map, while the object filed under it may have another name.
    // A track that uses the object's own name is matched here, before the search by key.
    if (const auto root = _bones.at(Other1).ValueOr("RootTransform");
        root && Strings::EqualsIgnoreCase(root->Name(), name))
        return {name, &track, Other1, root};
    for (const auto& [layer, bones] : _bones)
        if (bones.contains(name))
            return {name, &track, layer, bones.at(name)};
    return {name, &track, Other1, nullptr};
}

ClipSet AnimationClipBuilder::CreateAnimationClips(const std::vector<Plix::AnimationTrack>& tracks) const
{
    OrderedMap<std::string, PlacedTrack> placed;
    for (const Plix::AnimationTrack& track : tracks) {
        if (IgnoreTracks.contains(track.Target) ||
            (!_options.LegacyAnimation && VornAssetImporter::TwistBones().contains(track.Target)))
            continue;
        const std::string name = ReplaceTracks.ValueOr(track.Target, track.Target);
        placed.Add(name, Place(name, track));
    }

    // Take AnimationLayers = Head | LeftArm, which is 5. With CombineLayers the Other1 tracks
    // still join, though 5 lacks their bit; without it they stay out. WithUnknownLayer set to
    // false keeps them out either way.
    const auto isWanted = [&](AnimLayers layer) {
        if (layer == Other1)
            return _options.WithUnknownLayer && (_options.CombineLayers || HasFlag(_options.AnimationLayers, Other1));
        return HasFlag(_options.AnimationLayers, layer);
    };
    // One clip of all the layers starts with the tracks that belong to none.
    const auto order = _options.CombineLayers ? std::array{Other1, Head, UpperBody, LowerBody, LeftArm, RightArm}
                                              : std::array{Head, UpperBody, LowerBody, LeftArm, RightArm, Other1};
    // A combined group is filed under the whole mask, such as 5, and not under a single layer;
    // that key also ends up in the clip's name.
    OrderedMap<AnimLayers, std::vector<PlacedTrack>> groups;
    for (const AnimLayers layer : order)
        for (const auto& [name, track] : placed)
            if (track.Layer == layer && isWanted(layer))
                groups[_options.CombineLayers ? _options.AnimationLayers : layer].push_back(track);

    ClipSet clips;
    for (const auto& [layer, group] : groups)
        if (const auto clip = CreateAnimationClip(layer, group))
            clips.Add(layer, clip);
    return clips;
}

Handle<AnimationClip> AnimationClipBuilder::CreateAnimationClip(AnimLayers layer,
                                                                const std::vector<PlacedTrack>& tracks) const
{
    ClipData data{.Wrap = WrapMode::ClampForever};
    std::string warnings;
    for (const PlacedTrack& track : tracks) {
        if (!track.Bone) {
            warnings += fmt::format("{} Cannot find animation layer {} target {}\n", _assetId, layer, track.Name);
            continue;
        }
        const std::string path = GetRelativePath(track.Bone, _options.AnimationRoot);
        // The path is also empty when there is no AnimationRoot, so no clip is built then.
        if (path.empty())
            return nullptr;
        const size_t curvesBefore = data.Curves.size();
        for (const auto& [channel, curve] : track.Track->Channels) {
            if (CurvePropertyMap.contains(channel))
                data.Curves.push_back({path, CurvePropertyMap.at(channel), curve});
            else
                warnings += fmt::format("{} Not implemented animation layer {} target {}.{}\n", _assetId, layer,
                                        track.Name, channel);
        }
        // Catches a track that has a bone but no channel found in CurvePropertyMap.
        if (data.Curves.size() == curvesBefore)
            warnings +=
                fmt::format("{} No curves added for animation layer {} target {}\n", _assetId, layer, track.Name);
    }
    // Logged as one message and ahead of the length check, so a layer whose tracks were all
    // skipped still reports why it has no clip.
    if (!warnings.empty())
        Log::Warning("{}", warnings);
    if (data.Length() == 0)
        return nullptr;
    const auto clip = NewThing<AnimationClip>(std::move(data));
    clip->SetName(GetAnimationClipName(_assetId, layer));
    return clip;
}

std::string AnimationClipBuilder::GetAnimationClipName(const std::string& assetId, AnimLayers layer)
{
    return fmt::format("{}:{}", assetId, layer);
}

std::string AnimationClipBuilder::GetRelativePath(Handle<Transform> target, Handle<Transform> root)
{
    std::string path;
    // Builds the path from the target upwards: "Hand", then "Arm/Hand", stopping at the root,
    // whose own name is left out. Running past the topmost parent leaves target null, which marks
    // a bone outside the root.
    for (; target && target != root; target = target->Parent())
        path = target->Name() + (path.empty() ? "" : "/") + path;
    return target ? path : "";
}

} // namespace Vessa::Vorn
