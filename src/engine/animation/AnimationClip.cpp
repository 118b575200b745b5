/*
 * Builds clips from either of two file forms and keeps their curves, length and sampling tracks in
 * step. Both readers produce ClipData, which the constructor takes apart. Tracks are built from
 * the curves on first request and shared from then on, until SetCurve discards them.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/PoseMixer.h"
#include "engine/resources/AssetSource.h"
#include "engine/resources/XmlForm.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

// The length is taken in the initialisers, while data still has the curves that the body moves
// out.
AnimationClip::AnimationClip(ClipData data) : Wrap(data.Wrap), _length(data.Length())
{
    _curves = std::move(data.Curves);
    for (const ClipEvent& event : data.Events)
        Events.push_back({event.Time, event.FunctionName, event.StringParameter});
}

void AnimationClip::SetCurve(std::string path, std::string property, Curve curve)
{
    std::erase_if(_curves,
                  [&](const ClipCurve& earlier) { return earlier.Path == path && earlier.Property == property; });
    _curves.push_back({std::move(path), std::move(property), std::move(curve)});
    // The length is worked out from nothing because the replaced curve may have been the longest.
    // With curves of 3 s and 1 s, replacing the first by one of 2 s gives 2.
    _length = 0;
    for (const ClipCurve& each : _curves)
        _length = std::max(_length, each.Values.Duration());
    // Only this clip lets go of the old tracks; copies and players that hold them keep them alive
    // and unchanged.
    _tracks.reset();
}

Handle<AnimationClip> AnimationClip::Copy() const
{
    const Handle<AnimationClip> copy = NewThing<AnimationClip>(ClipData{Wrap, _curves});
    copy->SetName(Name());
    // Events are copied apart from the clip data, whose own event form has no place for an object
    // parameter.
    copy->Events = Events;
    // Both clips have the same curves at this point, so they can share tracks; a later SetCurve on
    // one leaves the other's alone.
    copy->_tracks = _tracks;
    return copy;
}

void AnimationClip::Sample(Handle<SceneObject> target, float time)
{
    // A mixer of its own with one clip at full weight gives the plain pose. The time is passed on
    // as given, without the wrapping that players apply.
    PoseMixer mixer;
    mixer.Add(*this, time, 1);
    mixer.CloseLayer();
    mixer.Write(*target->GetTransform());
}

const std::shared_ptr<const ClipTracks>& AnimationClip::Tracks()
{
    if (!_tracks)
        _tracks = std::make_shared<const ClipTracks>(_curves);
    return _tracks;
}

namespace {

ClipData ReadXml(const AssetFile& file)
{
    const XmlForm form(AsText(file.Data), file.Path);
    ClipData data;
    form.Read(form.Root(), {"wrap"},
              [&] { data.Wrap = ParseEnum<WrapMode>(form.Root().AttributeOr("wrap", "Default")); });
    for (const XmlElement& element : form.Root().Children) {
        if (element.Name == "Curve") {
            form.Read(element, {"path", "property", "keys"}, [&] {
                data.Curves.push_back({element.AttributeOr("path"), element.RequiredAttribute("property"),
                                       Curve::Parse(element.RequiredAttribute("keys"))});
            });
        } else if (element.Name == "Event") {
            form.Read(element, {"time", "call", "text"}, [&] {
                data.Events.push_back({XmlForm::Number(element, "time", 0), element.RequiredAttribute("call"),
                                       element.AttributeOr("text")});
            });
        } else {
            form.Refuse(element);
        }
    }
    return data;
}

Handle<SceneThing> LoadClip(const AssetFile& file)
{
    // A leading '<' marks the XML form; anything else goes to the decoder.
    return NewThing<AnimationClip>(AsText(file.Data).starts_with('<') ? ReadXml(file) : ClipData::Decode(file.Data));
}

const AssetLoader clipLoader = AssetLoader::For<AnimationClip>({".clip"}, &LoadClip);

}

DESCRIBE(AnimationClip)
{
    Base<SceneThing>();
}
