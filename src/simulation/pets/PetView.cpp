/*
 * Connects a pet's behaviour tree, its popover and the feeder's task. Events from the tree set the
 * sleeping and playing flags and show or hide the popover's buttons; clicks on those buttons come
 * back as WakeUp and RequestPlay. A play request becomes a FeederTask handed to the character
 * service, whose start or failure action clears the task and sends the outcome to the tree. Each
 * frame the flags and the follower's speed decide which clip the model plays. All living pets are
 * kept in one shared list, which OnCreate and OnDestroy maintain.
 */
#include "simulation/pets/PetView.h"

#include "controller/GameController.h"
#include "engine/animation/Animation.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/behaviour/Mind.h"
#include "kits/paths/PathFollower.h"
#include "runtime/reflection/Describe.h"
#include "simulation/CharacterService.h"
#include "simulation/pets/FeederTask.h"
#include "simulation/pets/PetActionPopover.h"
#include "ui/framework/widgets/UIFollow.h"

namespace {

/// Seconds over which the model goes from one clip to the next.
constexpr float PoseFade = 0.25f;
/// Seconds it stands before its walk ends.
constexpr float StillBeforeIdle = 0.2f;

std::vector<Handle<PetView>>& Pets()
{
    static std::vector<Handle<PetView>> pets;
    return pets;
}

}

const std::vector<Handle<PetView>>& PetView::PetViewList()
{
    return Pets();
}

void PetView::RemoveAllPets()
{
    // The loop runs over a copy because OnDestroy erases the pet from the shared list, which would
    // invalidate an iteration over it.
    const std::vector<Handle<PetView>> pets = Pets();
    for (const Handle<PetView>& pet : pets)
        if (pet)
            DestroyNow(pet->GetObject());
    Pets().clear();
}

void PetView::OnCreate()
{
    Pets().push_back(Handle<PetView>(this));
    // Each step yields null when the one before it did, so a missing template name, camera,
    // template or camera parent all end in a pet without a popover. The popover hangs beside the
    // camera, under the same parent.
    const auto camera = PopoverTemplate.empty() ? nullptr : Scene::FindWithTag("WorldOverlayCamera");
    const auto original = camera ? Resources::Load<SceneObject>(PopoverTemplate) : nullptr;
    if (const auto root = original ? camera->GetTransform()->Parent() : nullptr) {
        const auto popover = Instantiate(original, root);
        ActionPopover = popover->GetComponent<PetActionPopover>();
        if (ActionPopover) {
            ActionPopover->PetView = this;
            ActionPopover->Follow = popover->GetOrAddComponent<UIFollow>();
            ActionPopover->Follow->Target = BoundsTop;
            ActionPopover->Follow->Init();
        } else {
            // A template without the popover component is of no use here, so its instance is
            // removed again.
            Destroy(popover);
        }
    }
    if (BehaviorTree)
        _mindEvents = BehaviorTree->EventRaised.Subscribe(this, &PetView::OnMindEvent);
}

void PetView::OnFirstFrame()
{
    if (BehaviorTree) {
        // Stored before the tree is enabled, so that its first nodes can already find the pet
        // under "root".
        BehaviorTree->Memory.Set("root", GetObject());
        BehaviorTree->EnableBehaviour();
    }
}

void PetView::OnFrame()
{
    // Model and follower are looked up here and not in OnCreate, and the search is repeated each
    // frame until they are found.
    if (!_model)
        _model = GetObject()->GetComponentInChildren<Animation>();
    if (!_follower)
        _follower = GetObject()->GetComponent<PathFollower>();
    const bool moving = _follower && _follower->IsEnabled() && _follower->Velocity() != Vector3::Zero;
    // Counts the time since the last movement. With frames of 0.06 seconds, a halted pet reaches
    // 0.06, 0.12 and 0.18 and still walks; at 0.24 it passes StillBeforeIdle and turns idle.
    _stillFor = moving ? 0 : _stillFor + Time::Delta();
    const std::string_view pose = Pose();
    // The pose is recorded only when the model has a clip for it. Otherwise the old clip plays on
    // and the new one is tried again next frame. The first clip starts without a fade, as there is
    // nothing to fade from.
    if (_model && pose != _pose && _model->State(pose)) {
        _model->CrossFade(pose, _pose.empty() ? 0 : PoseFade);
        _pose = pose;
    }
}

std::string_view PetView::Pose() const
{
    // The order ranks the states: sleep hides play, and play hides movement.
    if (_asleep)
        return "Sleep";
    if (_playing)
        return "Play";
    return _stillFor < StillBeforeIdle ? "Walk" : "Idle";
}

// The spots stay on the squares beside the pet whichever way it faces, so that a feeder can stand on them.
void PetView::OnLateFrame()
{
    // The spots' holder is found through the first spot. Its world rotation is reset after the
    // frame's movement. Spots placed directly under the pet are left alone, since resetting their
    // parent would turn the pet itself.
    if (!Spots.empty() && Spots.front())
        if (const Handle<Transform> holder = Spots.front()->Parent(); holder && holder != GetTransform())
            holder->SetRotation(Quaternion::Identity);
}

void PetView::OnDestroy()
{
    std::erase(Pets(), Handle<PetView>(this));
    // The handle is emptied before the popover is destroyed, so nothing reached from there can use
    // it through this pet.
    if (const auto popover = std::exchange(ActionPopover, nullptr))
        Destroy(popover->GetObject());
    _mindEvents.Reset();
    _feederTask = nullptr;
}

void PetView::OnMindEvent(const Ai::MindEvent& event)
{
    // Sleeping lasts until somebody wakes the pet; with nobody to tap it, it wakes by itself in its tree, and the
    // button goes with its sleep.
    if (event.Name == "Sleep") {
        _asleep = true;
        _playing = false;
        if (ActionPopover)
            ActionPopover->ShowWakeUpButton();
    } else if (event.Name == "Awake") {
        _asleep = false;
        if (ActionPopover)
            ActionPopover->HideWakeUpButton();
    } else if (event.Name == "RequestPlay") {
        _asleep = _playing = false;
        if (ActionPopover)
            ActionPopover->ShowPlayButton();
    } else if (event.Name == "StopAskingToPlay") {
        // It has stopped waiting: the button goes, unless the feeder is already on the way.
        if (ActionPopover && !_feederTask)
            ActionPopover->HidePlayButton();
    } else if (event.Name == "Playing") {
        _asleep = false;
        _playing = true;
    } else if (event.Name == "DonePlaying") {
        _playing = false;
    }
}

// Only tells the tree. The pet keeps its sleeping pose until the tree answers with an event that
// clears the flag, such as "Awake".
void PetView::WakeUp()
{
    if (BehaviorTree)
        BehaviorTree->SendEvent("WakeUp");
}

void PetView::RequestPlay()
{
    // The held task marks a request as open: further clicks do nothing until Play or FailToPlay
    // clears it.
    if (_feederTask)
        return;
    // Kept in the member before it is handed over, so that if an action ran during the request
    // itself, its clearing of the member would stand.
    _feederTask = FeederTask::Create(HandlePetActionType::Play, Handle<PetView>(this))
                      ->AddStartAction(Weak(this, [this](Handle<SceneObject> feeder) { Play(feeder); }))
                      ->AddFailureAction(Weak(this, [this] { FailToPlay(); }));
    if (const Handle<GameController> game = GameController::Instance(); game && game->CharacterService)
        game->CharacterService->RequestFeederTask(_feederTask);
}

void PetView::Play(Handle<SceneObject> feeder)
{
    // Cleared first, so that the pet counts as having no open task by the time the popover and the
    // tree react.
    _feederTask = nullptr;
    if (ActionPopover)
        ActionPopover->HidePlayButton();
    if (BehaviorTree) {
        // The feeder must be in memory before the event is sent, as the tree may read it in
        // response.
        BehaviorTree->Memory.Set("feeder", feeder);
        BehaviorTree->SendEvent("Play");
    }
}

// The counterpart of Play for a request that no feeder could meet: the pet is free to ask again,
// and its tree learns that nobody comes.
void PetView::FailToPlay()
{
    _feederTask = nullptr;
    if (ActionPopover)
        ActionPopover->HidePlayButton();
    if (BehaviorTree)
        BehaviorTree->SendEvent("FailToPlay");
}

void PetView::MoveToPosition(Vector3 position)
{
    if (BehaviorTree)
        BehaviorTree->SendEvent("MoveToPosition", position);
}

DESCRIBE(PetView)
{
    Base<Component>();
    FIELDS(BehaviorTree, BoundsTop, Spots, PopoverTemplate);
    Mark(OptionalReferences{{"BehaviorTree", "BoundsTop"}});
}
