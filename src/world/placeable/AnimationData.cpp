/*
 * Keeps clip curves as shared, read-only key frame arrays under property names, and makes a
 * playable clip from them on the same object. Curves enter through AddCurve or CopyFrom, which
 * both end in AddFrames, where a name may come only once. ToAnimation reads the whole list and
 * binds every curve to the one path from RelativePath, so path, name and frames have to be in
 * place before it is called.
 */
#include "world/placeable/AnimationData.h"

#include "engine/animation/Animation.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Error.h"
#include "runtime/reflection/Describe.h"

std::string AnimationData::RelativePath() const
{
    const std::size_t slash = pathName.find('/');
    return slash == std::string::npos ? pathName : pathName.substr(0, slash + 1) + pathName;
}

void AnimationData::AddFrames(const std::string& name, std::shared_ptr<const std::vector<ClipKeyFrame>> frames)
{
    if (FrameList.contains(name))
        throw KeyError("An item with the same key has already been added. Key: {}", name);
    // A held name has thrown by now, so this never replaces frames that are already there.
    FrameList.insert_or_assign(name, std::move(frames));
}

void AnimationData::AddCurve(const std::string& name, const Curve& curve)
{
    std::vector<ClipKeyFrame> frames;
    for (const Keyframe& key : curve.Keys())
        frames.push_back(ClipKeyFrame::From(key));
    AddFrames(name, std::make_shared<const std::vector<ClipKeyFrame>>(std::move(frames)));
}

Handle<::Animation> AnimationData::ToAnimation()
{
    const Handle<::Animation> animation = GetObject()->GetOrAddComponent<::Animation>();
    const Handle<AnimationClip> clip = NewThing<AnimationClip>(ClipData{.Wrap = WrapMode::ClampForever});
    clip->SetName(AnimationName);
    for (const auto& [property, frames] : FrameList) {
        std::vector<Keyframe> keys;
        for (const ClipKeyFrame& frame : *frames)
            keys.push_back(frame.ToKeyframe());
        clip->SetCurve(RelativePath(), property, Curve(std::move(keys)));
    }
    animation->AddClip(clip, AnimationName);
    animation->Clip = clip;
    animation->PlayAutomatically = false;
    return animation;
}

// Adds to the frames here instead of replacing them, so a property that both hold throws
// `KeyError`. Copy into one that has no frames yet.
void AnimationData::CopyFrom(const AnimationData& source)
{
    pathName = source.pathName;
    AnimationName = source.AnimationName;
    for (const auto& [name, frames] : source.FrameList)
        AddFrames(name, frames);
}

DESCRIBE(AnimationData)
{
    Base<Component>();
    FIELDS(pathName, AnimationName);
}
