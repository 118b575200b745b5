/*
 * Loads a controller as a state machine plus one clip for each slot. A file may name another
 * controller by "sameAs" and then shares its machine object, not an equal copy, which is what lets
 * an animator switch between the two without a reset.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/StateMachine.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/resources/AssetSource.h"
#include "runtime/formats/Xml.h"
#include "runtime/reflection/Describe.h"

AnimatorController::AnimatorController(std::shared_ptr<const StateMachine> machine,
                                       std::vector<Handle<AnimationClip>> clips)
    : _machine(std::move(machine)), _clips(std::move(clips))
{
}

void AnimatorController::Release()
{
    // The clips are this controller's own copies, so destroying them leaves the assets they came
    // from intact.
    for (const Handle<AnimationClip>& clip : _clips)
        DestroyNow(clip);
}

namespace {

Handle<SceneThing> LoadController(const AssetFile& file)
{
    const OptionalText twin = XmlElement::Parse(AsText(file.Data), file.Path).FindAttribute("sameAs");
    auto machine = twin ? file.Source.Require<AnimatorController>(*twin)->Machine()
                        : std::make_shared<const StateMachine>(StateMachine::Parse(AsText(file.Data), file.Path));
    std::vector<Handle<AnimationClip>> clips;
    // With a twin, the slots and their sources come from its machine too.
    for (const StateMachine::ClipSlot& slot : machine->Clips) {
        const Handle<AnimationClip> source =
            slot.Source.empty() ? nullptr : file.Source.Load<AnimationClip>(slot.Source);
        // Copying allows the clip to be renamed after its slot without touching the shared one. A
        // slot with no source gets an empty clip, so that slot numbers and clip indices stay
        // equal.
        clips.emplace_back(source ? source->Copy() : NewThing<AnimationClip>())->SetName(slot.Name);
    }
    return NewThing<AnimatorController>(std::move(machine), std::move(clips));
}

const AssetLoader controllerLoader = AssetLoader::For<AnimatorController>({".controller"}, &LoadController);

}

DESCRIBE(AnimatorController)
{
    Base<SceneThing>();
}

DESCRIBE(StateMachineBehaviour) {}
