/*
 * Imports a package's animation clips into containers keyed by AssetId, plays them on body-part
 * layers and routes each clip's end event to a callback. AddAnimation has to come before
 * ApplyAnimation, which registers the chosen clips with _animation and cross-fades them in. The
 * clip name, asset id plus layer, ties containers, states and the layer walk together. When a clip
 * ends, EndClip takes the AnimationFSM record from the event, and the record calls the callback
 * that AnimationCallbacks then holds for its layer. The loop and idle callbacks rewind states or
 * fade back to the idle package.
 */
#include "characters/rig/Character.h"
#include "assets/vorn/VornAssetImporter.h"
#include "assets/vorn/VornLoader.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/rig/AnimationFSM.h"
#include "engine/animation/Animation.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Log.h"

namespace Vessa::Vorn {
namespace {

constexpr std::string_view Tag = "Character";

// Each index moves the base bit one place down: with a base of 256, index 0 gives 256 and index 2
// gives 64. The layers are mask bits, so this range must not run into the base layers' bits.
AnimLayers OtherLayer(int index)
{
    return AnimLayers(Character::BaseOtherAnimationLayer >> index);
}

bool Shares(AnimLayers mask, AnimLayers layer)
{
    return (int(mask) & int(layer)) != 0;
}

}

std::vector<AnimLayers> Character::AllLayers()
{
    std::vector<AnimLayers> layers;
    for (const auto& [layer, name] : BaseLayers())
        layers.push_back(layer);
    for (int index = 0; index < TotalOtherAnimationLayers; ++index)
        layers.push_back(OtherLayer(index));
    return layers;
}

bool Character::HasAnimationVorn(const Ptr<VornLoader>& loader) const
{
    return HasAnimationVorn(loader->AssetId);
}

// The layer walk matches the ":" and layer name at the end of this string, so the format and the
// names in BaseLayers() must change together.
std::string Character::GetAnimationClipName(const std::string& assetId, AnimLayers layer)
{
    return fmt::format("{0}:{1}", assetId, EnumName(layer));
}

std::string Character::GetAnimationClipName(const Ptr<VornLoader>& loader, AnimLayers layer)
{
    return GetAnimationClipName(loader->AssetId, layer);
}

// Adding the same asset twice does nothing, so clips that are already registered keep their names
// and containers.
void Character::AddAnimation(const Ptr<VornLoader>& loader)
{
    if (AnimationContainers.contains(loader->AssetId))
        return;
    if (!loader->HasAnimations()) {
        VessaDebugTrace::TaggedError(Tag, "No clips to add {0}", loader->AssetId);
        return;
    }
    VornAssetImporter importer;
    importer.Import(*loader, {.IgnoreAsset = true,
                              .AnimationRoot = GetTransform(),
                              .HeadComponent = HeadRoot(),
                              .BodyComponent = BodyRoot(),
                              .VornComponent = loader->VornComponent});
    std::vector<AnimationContainer>& containers = AnimationContainers[loader->AssetId];
    for (const ClipSet& set : importer.AnimationClips) {
        AnimationContainer& container = containers.emplace_back();
        // The longest clip sets the length for the whole set, so its layers end together. With a
        // head clip of 2.0 and a body clip of 3.5, both get their end event at 3.5. The length
        // must be final before ApplyAnimation reads it.
        for (const auto& [layer, clip] : set)
            container.clipLength = std::max(container.clipLength, clip->Length());
        for (const auto& [layer, clip] : set)
            AttachAnimation(clip, container, layer, loader->AssetId);
    }
}

// A clip that arrives with no known layer is given one of the spare layers, and the asset is noted
// as its holder. The name is built after that choice because it contains the final layer.
AnimLayers Character::AttachAnimation(Handle<AnimationClip> clip, AnimationContainer& container, AnimLayers layer,
                                      const std::string& assetId)
{
    if (layer == AnimLayers::Unknown) {
        layer = GetAvailableOtherAnimationLayer();
        if (layer != AnimLayers::Unknown)
            OtherAnimationLayers.insert_or_assign(layer, assetId);
    }
    clip->SetName(GetAnimationClipName(assetId, layer));
    container.Clips.insert_or_assign(layer, clip);
    return layer;
}

AnimLayers Character::GetAvailableOtherAnimationLayer() const
{
    for (int index = 0; index < TotalOtherAnimationLayers; ++index)
        if (OtherAnimationLayers.ValueOr(OtherLayer(index)).empty())
            return OtherLayer(index);
    // With every spare layer held, the first entry in the map is shared out again, and
    // AttachAnimation then overwrites its holder with the new asset.
    return OtherAnimationLayers.empty() ? AnimLayers::Unknown : OtherAnimationLayers.begin()->first;
}

std::vector<AnimLayers> Character::GetAnimationLayersByVorn(const Ptr<VornLoader>& loader) const
{
    std::vector<AnimLayers> layers;
    const auto found = AnimationContainers.find(loader->AssetId);
    if (found == AnimationContainers.end())
        return layers;
    for (const AnimationContainer& container : found->second)
        for (const auto& [layer, clip] : container.Clips)
            if (std::ranges::find(layers, layer) == layers.end())
                layers.push_back(layer);
    return layers;
}

AnimLayers Character::GetAssignedOtherAnimationLayer(const std::string& assetId) const
{
    for (const auto& [layer, holder] : OtherAnimationLayers)
        if (holder == assetId)
            return layer;
    return AnimLayers::Unknown;
}

// Returns how many layers of the chosen clip set matched the mask, or 0 if the asset was never
// added. ClipIndex picks the set through at(), so an index past the end throws std::out_of_range.
int Character::ApplyAnimation(const Ptr<VornLoader>& loader, AnimLayers mask, const EventCallback& callback,
                              int ClipIndex)
{
    if (const Handle<VornRootComponent> root = loader->VornComponent;
        loader->VornStagepiece && root && !root->ParentNode.empty()) {
        // The head is tried first, so a bone name found in both packages mounts the stage piece on
        // the head. If neither has it, the piece is still activated where it is.
        if (HeadRoot() && HeadRoot()->Bones.contains(root->ParentNode))
            root->AttachTo(HeadRoot());
        else if (BodyRoot() && BodyRoot()->Bones.contains(root->ParentNode))
            root->AttachTo(BodyRoot());
        root->GetObject()->SetActive(true);
    }
    const auto found = AnimationContainers.find(loader->AssetId);
    if (found == AnimationContainers.end()) {
        VessaDebugTrace::TaggedError(Tag, "ACK!!!!! unable to find the vorn?!?!");
        return 0;
    }
    AnimationContainer& container = found->second.at(ClipIndex);
    AppliedAnimation.push_back(loader->AssetId);
    int count = 0;
    // Registration runs over all layers before any fade starts, because the second loop only fades
    // names that _animation already knows.
    for (const AnimLayers layer : AllLayers())
        count += CreateAnimationEvent(container, mask, layer, callback, loader);
    for (const AnimLayers layer : AllLayers()) {
        const std::string name = GetAnimationClipName(loader, layer);
        if (Shares(mask, layer) && _animation->GetClip(name))
            _animation->CrossFade(name, crossfadetime, PlayMode::StopSameLayer);
    }
    return count;
}

// Returns 1 for a layer that is both in the set and in the mask, even if no state is found
// afterwards, so ApplyAnimation's total counts matched clips rather than running states.
int Character::CreateAnimationEvent(AnimationContainer& container, AnimLayers mask, AnimLayers target,
                                    const EventCallback& callback, const Ptr<VornLoader>& loader)
{
    if (!container.Clips.contains(target) || !Shares(mask, target))
        return 0;
    const std::string name = GetAnimationClipName(loader, target);
    const Handle<AnimationClip> clip = container.Clips.at(target);
    // The callback is stored by layer and looked up when the event fires. A later play on the same
    // layer therefore replaces it without touching the record or the clip's event.
    AnimationCallbacks.insert_or_assign(target, callback);
    auto [record, isNew] = AnimationFSMs.try_emplace(target);
    if (isNew || !record->second) {
        record->second = NewThing<AnimationFSM>();
        // The record stays with its layer for the figure's life; it reaches the figure weakly.
        record->second->EndAction = Weak(this, [this, target](const AnimationEvent& event) {
            if (const EventCallback current = AnimationCallbacks.ValueOr(target))
                current(event);
        });
        record->second->theObject = loader;
    }
    // try_emplace keeps the first length stored under a name, so a replay does not change it.
    const auto [length, lengthIsNew] = AnimationClipLength.try_emplace(name, container.clipLength);
    // The event is added only along with the clip. Pushing it on each play would leave several
    // EndClip events on one clip and run the callback once for each.
    if (!_animation->GetClip(name)) {
        clip->Events.push_back({.Time = length->second, .FunctionName = "EndClip", .ObjectParameter = record->second});
        _animation->AddClip(clip, name);
    }
    if (const Ptr<AnimationState> state = _animation->State(name)) {
        // The layer bit doubles as the state's layer number. ReturnIdleCallback casts it back to
        // AnimLayers, and StopSameLayer relies on it to stop only clips of the same body part.
        state->Layer = int(target);
        state->Time = 0;
        state->Wrap = WrapMode::ClampForever;
    } else {
        VessaDebugTrace::TaggedWarning(Tag, "AnimationState[{0}] not found", name);
    }
    return 1;
}

// CreateAnimationEvent refers to this method by the string "EndClip", so the two names must stay
// equal. Standard exceptions from a callback are logged here and do not reach the caller.
void Character::EndClip(const AnimationEvent& event)
{
    try {
        const auto* record = dynamic_cast<const AnimationFSM*>(event.ObjectParameter.Get());
        if (record && record->EndAction) {
            record->EndAction(event);
        } else if (record) {
            VessaDebugTrace::TaggedError(Tag, "No call back!!!!!");
        } else {
            VessaDebugTrace::TaggedError(Tag, "FSM is null!!!!");
            if (!event.ObjectParameter)
                VessaDebugTrace::TaggedError(Tag, "Reference is null!!!!");
            else {
                // Through a reference, typeid reports the object's actual class rather than
                // SceneThing, which shows what was attached in place of the record.
                const SceneThing& parameter = *event.ObjectParameter;
                VessaDebugTrace::TaggedError(Tag, "{0}", TypeName(typeid(parameter)));
            }
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

bool Character::RemoveAnimation(const Ptr<VornLoader>& loader)
{
    return RemoveAnimation(loader->AssetId);
}

// Returns false if the asset has no containers, so a repeated call changes nothing.
bool Character::RemoveAnimation(const std::string& assetId)
{
    const auto found = AnimationContainers.find(assetId);
    if (found == AnimationContainers.end())
        return false;
    for (AnimationContainer& container : found->second) {
        for (const auto& [layer, clip] : container.Clips) {
            // The clip's name is the key for its state, so it is removed from _animation before
            // Destroy, while the name can still be read.
            if (_animation && _animation->State(clip->Name()))
                _animation->RemoveClip(clip->Name());
            Destroy(clip);
        }
        container.Clips.clear();
    }
    AnimationContainers.erase(assetId);
    if (const AnimLayers layer = GetAssignedOtherAnimationLayer(assetId); layer != AnimLayers::Unknown)
        OtherAnimationLayers.erase(layer);
    if (const auto applied = std::ranges::find(AppliedAnimation, assetId); applied != AppliedAnimation.end())
        AppliedAnimation.erase(applied);
    return true;
}

void Character::RemoveAllAnimations()
{
    // RemoveAnimation erases from AnimationContainers, so the loop goes over Keys() and not over
    // the map itself.
    for (const std::string& assetId : AnimationContainers.Keys())
        RemoveAnimation(assetId);
}

// Visits states whose name ends in a base layer's name, for any asset; spare layers are not
// visited. The ":" in the test keeps a layer called "Arm" from matching "walk:RightArm". Returning
// false from the function ends the whole walk, not just the current state.
void Character::ForEachAnimationLayer(const std::function<bool(AnimationState&, AnimLayers)>& function,
                                      AnimLayers mask) const
{
    if (!_animation || _animation->ClipCount() == 0)
        return;
    for (const Ptr<AnimationState>& state : _animation->States())
        for (const auto& [layer, name] : BaseLayers())
            if (Shares(mask, layer) && state->Name.ends_with(":" + name) && !function(*state, layer))
                return;
}

void Character::ForEachAnimationLayer(const std::function<void(AnimationState&, AnimLayers)>& action,
                                      AnimLayers mask) const
{
    // Spelling out the std::function type selects the bool overload. A bare lambda returning bool
    // would convert to both overloads and make the call ambiguous.
    ForEachAnimationLayer(
        std::function<bool(AnimationState&, AnimLayers)>([&](AnimationState& state, AnimLayers layer) {
            action(state, layer);
            return true;
        }),
        mask);
}

namespace {

// Reads one value from the first matching state and stops. The result is 0 when nothing matches or
// there is no _animation, so callers cannot tell that from a real 0.
float FirstOf(const Character& rig, AnimLayers mask, float (*read)(const AnimationState&))
{
    float value = 0;
    rig.ForEachAnimationLayer(std::function<bool(AnimationState&, AnimLayers)>([&](AnimationState& state, AnimLayers) {
                                  value = read(state);
                                  return false;
                              }),
                              mask);
    return value;
}

}

float Character::GetAnimationLength(AnimLayers mask) const
{
    return FirstOf(*this, mask, [](const AnimationState& state) { return state.Length(); });
}

float Character::GetAnimationTime(AnimLayers mask) const
{
    return FirstOf(*this, mask, [](const AnimationState& state) { return state.Time; });
}

float Character::GetAnimationSpeed(AnimLayers mask) const
{
    return FirstOf(*this, mask, [](const AnimationState& state) { return state.Speed; });
}

// Writes to every state that matches the mask, across all registered packages, unlike the getters,
// which read only the first.
void Character::SetAnimationTime(float time, AnimLayers mask)
{
    ForEachAnimationLayer(std::function<void(AnimationState&, AnimLayers)>(
                              [time](AnimationState& state, AnimLayers) { state.Time = time; }),
                          mask);
}

void Character::SetAnimationSpeed(float speed, AnimLayers mask)
{
    ForEachAnimationLayer(std::function<void(AnimationState&, AnimLayers)>(
                              [speed](AnimationState& state, AnimLayers) { state.Speed = speed; }),
                          mask);
}

namespace {

bool CameFrom(const AnimationEvent& event, const Ptr<VornLoader>& loader)
{
    const auto* record = dynamic_cast<const AnimationFSM*>(event.ObjectParameter.Get());
    // The record holds its loader weakly: one that has gone is no longer the idle package.
    if (!record || !loader)
        return false;
    const Ptr<VornLoader> origin = record->theObject.Lock();
    return origin ? origin == loader : false;
}

}

// States are clamped at their end, so setting Time back to 0 is what makes a clip repeat. For the
// idle package the four body layers are rewound together to keep them in step; layers without a
// state are skipped. The head has its own callback.
void Character::LoopBodyAnimationCallback(const AnimationEvent& event)
{
    if (idle && _animation && CameFrom(event, idle))
        for (const AnimLayers layer :
             {AnimLayers::LowerBody, AnimLayers::UpperBody, AnimLayers::RightArm, AnimLayers::LeftArm})
            if (const Ptr<AnimationState> state = _animation->State(GetAnimationClipName(idle, layer)))
                state->Time = 0;
    if (event.State)
        event.State->Time = 0;
}

void Character::LoopHeadAnimationCallback(const AnimationEvent& event)
{
    if (idle && _animation && CameFrom(event, idle))
        if (const Ptr<AnimationState> state = _animation->State(GetAnimationClipName(idle, AnimLayers::Head)))
            state->Time = 0;
    if (event.State)
        event.State->Time = 0;
}

// Fades in the idle clip for just the layer whose clip ended, leaving other layers alone. The
// HasAnimationVorn check guards the at() below, which would throw for an idle package that was not
// added.
void Character::ReturnIdleCallback(const AnimationEvent& event)
{
    if (!idle || !_animation || !HasAnimationVorn(idle) || !event.State)
        return;
    const auto& sets = AnimationContainers.at(idle->AssetId);
    const auto layer = AnimLayers(event.State->Layer);
    // Only the first clip set of the idle package is considered, and a layer it lacks keeps its
    // current clip.
    if (!sets.empty() && sets.front().Clips.contains(layer))
        _animation->CrossFade(GetAnimationClipName(idle, layer), crossfadetime, PlayMode::StopSameLayer);
}

}
