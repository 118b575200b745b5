/*
 * Runs a character's animation steps one after another from a queue. Most public methods just add
 * a task, made of a start, an optional test for its end and an optional way to abandon it.
 * PlayAnimation is meant to be called repeatedly: it starts the front task and, once that is done,
 * moves on to the next. Starts therefore run later than the call that queued them, and look up
 * items, locators and services at that time. Animations go through the AnimationController or,
 * without one, straight to the Animator; props and products go through the CharacterModule.
 */
#include "characters/animation/AnimationModule.h"

#include "characters/animation/AnimationController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/catalogue/Props.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "simulation/CharacterModule.h"

namespace {

// Used just where there is no AnimationController, to play holding states apart from the main
// ones.
constexpr int HoldingLayer = 2;

AnimationSettings ClipNamed(const std::string& name)
{
    // LoadFrom keeps its default, Resources, so the path is that of a built-in resource.
    return {fmt::format("{}/{}", AnimationModule::ClipFolder, name)};
}

Ptr<DB::Item> ItemOf(const DB::Product& product)
{
    Ptr<DB::Item> item = ServiceContainer::Resolve<UserDataService>()->GetItem(product.ItemId);
    if (!item)
        Log::Error("Product {} names item {}, which does not exist", product.ProductId, product.ItemId);
    return item;
}

bool ShowsAsItem(const DB::Product& product, const DB::ProductBehaviour& behaviour)
{
    return behaviour.IsSpawnProduct && product.ItemId > 0;
}

bool ShowsAsProps(const DB::Product& product, const DB::ProductBehaviour& behaviour)
{
    return behaviour.IsSpawnProps && product.PropsId > 0 && !behaviour.SpawnPropsType.empty();
}

}

AnimationModule::AnimationModule(Ptr<::CharacterModule> characterModule,
                                 Handle<AnimationController> animationController, Handle<Animator> animator)
    : _characterModule(std::move(characterModule)), _controller(animationController), _animator(animator)
{
}

// Success is reported by the call that finds nothing left. With one callback queued, the first
// call runs it and returns Running, and the second returns Success.
VessaAiTaskStatus AnimationModule::PlayAnimation()
{
    if (!_currentTask && _animationTasks.empty())
        return VessaAiTaskStatus::Success;
    if (!_currentTask) {
        _currentTask = _animationTasks.front();
        _animationTasks.pop_front();
    }
    // A start may drop the last outside reference to this module or clear the current task. Both
    // are kept here so that the lines below still have something to work on.
    const Ptr<AnimationModule> keptAlive = Self(this);
    const Ptr<AnimationTask> task = _currentTask;
    // The exchange leaves Start empty, so a task that lasts over many calls is started once.
    if (const auto start = std::exchange(task->Start, {}))
        start();
    // A task without IsDone is over as soon as it has started. The comparison keeps a start that
    // changed _currentTask from having its change wiped out.
    if ((!task->IsDone || task->IsDone()) && _currentTask == task)
        _currentTask = nullptr;
    return VessaAiTaskStatus::Running;
}

void AnimationModule::DisposeAnimation()
{
    // The waiting tasks have started nothing, so just the current one is asked to undo its work.
    if (const Ptr<AnimationTask> task = _currentTask; task && task->Abandon)
        task->Abandon();
    ClearAnimationQueue();
}

bool AnimationModule::IsDoingAction() const
{
    return _controller && _controller->IsDoingAction();
}

bool AnimationModule::IsFinishingAction() const
{
    return _controller && _controller->IsFinishingAction();
}

bool AnimationModule::IsDoing(const std::string& name) const
{
    // With a controller the name isn't compared and any running action counts. Without controller
    // and animator the answer is false, so a task that waits on it ends.
    return _controller ? _controller->IsDoingAction() : _animator && _animator->CurrentState() == name;
}

void AnimationModule::StartAction(const std::string& name, const std::string& headName, const std::string& bodyName)
{
    if (!_controller)
        return _animator->Play(name);
    _controller->ActionBodyAnimation = _controller->ActionHeadAnimation = ClipNamed(name);
    // The pose changes if both names are given; one alone is ignored. Without a controller neither
    // has an effect.
    if (headName.empty() || bodyName.empty())
        return _controller->DoAction();
    _controller->HeadAnimation = ClipNamed(headName);
    _controller->BodyAnimation = ClipNamed(bodyName);
    _controller->SetPoseAndDoAction();
}

// The task is done when the action leaves its Doing phase, so the next task can start while this
// one still fades out. Abandoning asks IsDoing first, in order not to force the pose on a
// character that has moved on.
void AnimationModule::AddAction(const std::string& name, std::function<void()> start)
{
    const auto stop = [this, name] {
        if (IsDoing(name))
            _controller ? _controller->StopAction() : _animator->Play("Pose");
    };
    AddTask({std::move(start), [this, name] { return !IsDoing(name); }, stop});
}

void AnimationModule::AnimateAndWait(const std::string& animationName, const std::string& headAnimationName,
                                     const std::string& bodyAnimationName, ActionCallback initActionCallBack)
{
    if (animationName.empty())
        return;
    // The names are captured by value because the action starts later. The callback runs right
    // after the action's start, so what it attaches appears with the movement, not at its end.
    AddAction(animationName, [=, this] {
        StartAction(animationName, headAnimationName, bodyAnimationName);
        if (initActionCallBack)
            initActionCallBack(animationName);
    });
}

void AnimationModule::AnimateAndEquipPropsAndWait(const std::string& animationName, const std::string& propName)
{
    // Without a prop the animation isn't queued either; without an animation name the prop isn't
    // equipped.
    if (!propName.empty())
        AnimateAndWait(animationName, {}, {},
                       [this, propName](const std::string&) { _characterModule->EquipAnimationProps(propName); });
}

void AnimationModule::AnimateAndEquipAndWait(const Product& product, const Behaviour& behaviour)
{
    if (!product || !behaviour)
        return;
    // A product shown as its item is read on the workers first, and stays read until she holds it.
    const auto hold = std::make_shared<std::shared_ptr<void>>();
    // An item that is missing is reported when she would take it.
    if (ShowsAsItem(*product, *behaviour))
        if (const Ptr<DB::Item> item = ServiceContainer::Resolve<UserDataService>()->GetItem(product->ItemId)) {
            // The callback from the read holds just this flag, not the module, so it may arrive
            // after the queue was dropped.
            const auto ready = std::make_shared<bool>(false);
            AddTask({[this, item, hold, ready] {
                         *hold =
                             _characterModule->PrepareBakedProduct(item->VornFileName(), [ready] { *ready = true; });
                     },
                     [ready] { return *ready; }});
        }
    // The outer pointer in hold is shared by both tasks: the first fills it and this one empties
    // it. If the queue is dropped in between, the data goes with the tasks.
    const auto take = [this, product, behaviour, hold] {
        // One thing in her hand at a time: what she still holds from a product she took before (she walks on from
        // a fitting room with it when another piece is near) goes, so that the new one hangs on an empty locator.
        _characterModule->ClearAllPropsAndBakedProducts();
        if (!behaviour->PickUpEquipProps.empty())
            _characterModule->EquipAnimationProps(behaviour->PickUpEquipProps);
        SpawnNow(*product, *behaviour);
        // Let go after SpawnNow, so that the prepared data is still held while the product is
        // spawned.
        hold->reset();
    };
    // Without a pick-up animation taking is a step of its own; otherwise it happens as the
    // animation starts.
    if (behaviour->PickUpAnimation.empty())
        AddCallback(take);
    else
        AnimateAndWait(behaviour->PickUpAnimation, {}, {}, [take](const std::string&) { take(); });
}

void AnimationModule::SetAutoActionToPose(bool value)
{
    AddCallback([this, value] {
        if (_controller && _controller->Animator())
            _controller->Animator()->SetBool("AutoActionToPose", value);
    });
}

void AnimationModule::PlayPose()
{
    AddCallback([this] {
        // The resting state is called "Pose" in the controller's animators and "Idle" in a plain
        // one.
        if (const Handle<Animator> animator = _controller ? _controller->Animator() : _animator)
            animator->Play(_controller ? "Pose" : "Idle");
    });
}

void AnimationModule::StartHolding(const std::string& animationName)
{
    if (animationName.empty())
        return;
    AddCallback([this, animationName] {
        if (!_controller)
            return _animator->Play(animationName, HoldingLayer);
        // Set inside the callback, so a queued change of the held clip doesn't affect steps that
        // come before it.
        _controller->HoldAnimation = ClipNamed(animationName);
        _controller->StartHold();
    });
}

void AnimationModule::StopHolding(const std::string& animationName)
{
    // The name just tells whether there is anything to stop; what is stopped doesn't depend on it.
    if (!animationName.empty())
        AddCallback([this] { _controller ? _controller->StopHold() : _animator->Play("HoldNothing", HoldingLayer); });
}

void AnimationModule::EquipItem(const Product& product, const Behaviour& behaviour)
{
    if (!product || !behaviour)
        return;
    // The item is looked up when the step's turn comes. The behaviour has to be present but isn't
    // otherwise used.
    AddCallback([this, product] {
        if (const Ptr<DB::Item> item = ItemOf(*product))
            _characterModule->EquipItem(item);
    });
}

void AnimationModule::UnequipItem(const Product& product, const Behaviour& behaviour)
{
    if (!product || !behaviour)
        return;
    AddCallback([this, product] {
        if (const Ptr<DB::Item> item = ItemOf(*product))
            _characterModule->UnequipItem(item);
    });
}

void AnimationModule::SpawnProduct(const Product& product, const Behaviour& behaviour)
{
    if (product && behaviour && (behaviour->IsSpawnProduct || behaviour->IsSpawnProps))
        AddCallback([this, product, behaviour] { SpawnNow(*product, *behaviour); });
}

void AnimationModule::SpawnNow(const DB::Product& product, const DB::ProductBehaviour& behaviour)
{
    const Handle<Transform> parent = _characterModule->GetLocator(behaviour.SpawnLocator);
    // Both offsets are added per axis: (0, 1, 0) for the product and (0, 0.5, 0) for the behaviour
    // place it at (0, 1.5, 0). The rotations add up in the same way.
    const Vector3 offset = product.Offset() + behaviour.SpawnOffset();
    const Vector3 rotation = product.Rotation() + behaviour.SpawnRotationOffset();
    // The item wins when a product qualifies as both. If that item is missing nothing appears, and
    // the props are not tried instead.
    if (ShowsAsItem(product, behaviour)) {
        if (const Ptr<DB::Item> item = ItemOf(product))
            _characterModule->SpawnBakedProduct(item->TemplatePackageFileName(), item->VornFileName(), parent, offset,
                                                rotation, behaviour.SpawnScale());
    } else if (ShowsAsProps(product, behaviour)) {
        const Ptr<DB::Props> props = ServiceContainer::Resolve<UserDataService>()->GetProps(product.PropsId);
        // Missing props, or none of the wanted type, leave the model empty and nothing is spawned.
        const auto model = props ? props->GetPropsOfType(behaviour.SpawnPropsType) : std::nullopt;
        if (model && !model->BundleName.empty() && !model->ResourcePath.empty())
            _characterModule->SpawnPropsProduct(model->BundleName, model->ResourcePath, parent, offset, rotation,
                                                behaviour.SpawnScale());
    }
}

void AnimationModule::DespawnProduct(const Product& product, const Behaviour& behaviour)
{
    if (!product || !behaviour || !(behaviour->IsSpawnProduct || behaviour->IsSpawnProps))
        return;
    // Finds the locator and chooses between item and props by the same tests as SpawnNow, so it
    // clears the same kind of thing from the same place.
    AddCallback([this, product, behaviour] {
        const Handle<Transform> parent = _characterModule->GetLocator(behaviour->SpawnLocator);
        if (ShowsAsItem(*product, *behaviour))
            _characterModule->DespawnBakedProduct(parent);
        else if (ShowsAsProps(*product, *behaviour))
            _characterModule->DespawnPropsProduct(parent);
    });
}

void AnimationModule::EquipProps(const std::string& propName)
{
    if (!propName.empty())
        AddCallback([this, propName] { _characterModule->EquipAnimationProps(propName); });
}

void AnimationModule::UnequipProps(const std::string& propName)
{
    if (!propName.empty())
        AddCallback([this, propName] { _characterModule->UnequipAnimationProps(propName); });
}

void AnimationModule::UnequipAll()
{
    AddCallback([this] { _characterModule->ClearAllPropsAndBakedProducts(); });
}

// The task has no end test, so it is over within the PlayAnimation call that starts it.
void AnimationModule::AddCallback(std::function<void()> callback)
{
    if (callback)
        AddTask({std::move(callback)});
}

void AnimationModule::AddInterval(float time)
{
    // Shared by both functions, as the end is known only when the wait starts. An interval of 2
    // started at 10 is over at the first call from 12 on; one of 0 ends in the call that starts
    // it.
    const auto end = New<double>();
    AddTask({[end, time] { *end = Time::PreciseSinceStart() + time; },
             [end] { return Time::PreciseSinceStart() >= *end; }});
}

void AnimationModule::PlaySound(const std::string& soundName)
{
    if (!soundName.empty())
        AddCallback(
            [soundName] { ServiceContainer::Resolve<Korrin::Services::SoundService>()->PlaySoundEffect(soundName); });
}
