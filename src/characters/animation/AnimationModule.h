#pragma once

#include "characters/VessaAiTaskStatus.h"
#include "data/Rows.h"
#include "runtime/Handle.h"

#include <deque>

class AnimationController;
class Animator;
class CharacterModule;

/// A script of what a character does, worked off one task to a step. The calls that queue a task do nothing else,
/// and queue nothing when a name is empty or a row is missing. Callbacks may queue, clear or abandon tasks.
/// Without a controller, actions are states of the animator; without either, only the other tasks may be used.
class AnimationModule : public Object {
public:
    using Product = Ptr<DB::Product>;
    using Behaviour = Ptr<DB::ProductBehaviour>;
    using ActionCallback = std::function<void(const std::string& animationName)>;

    AnimationModule(Ptr<::CharacterModule> characterModule, Handle<AnimationController> animationController,
                    Handle<Animator> animator);

    /// Where the clips of the actions are, among the built-in resources.
    static constexpr std::string_view ClipFolder = "Animations/Dravel";

    const Ptr<::CharacterModule>& CharacterModule() const { return _characterModule; }

    /// One step. Success comes in the step after the last task has ended.
    VessaAiTaskStatus PlayAnimation();
    /// Drops the waiting tasks and stops the current one's action. That task stays current until it reports done.
    void DisposeAnimation();
    void ClearAnimationQueue() { _animationTasks.clear(); }
    bool IsCurrentTaskExist() const { return _currentTask != nullptr; }
    int GetAnimationQueueCount() const { return int(_animationTasks.size()); }
    bool IsDoingAction() const;
    bool IsFinishingAction() const;

    /// With both other names, the idle clips change too.
    void AnimateAndWait(const std::string& animationName, const std::string& headAnimationName = {},
                        const std::string& bodyAnimationName = {}, ActionCallback initActionCallBack = {});
    /// The same: an action is over once it leaves its state, or reaches the one after it.
    void AnimateAndWaitForExitingState(const std::string& animationName, const std::string& headAnimationName = {},
                                       const std::string& bodyAnimationName = {},
                                       ActionCallback initActionCallBack = {})
    {
        AnimateAndWait(animationName, headAnimationName, bodyAnimationName, std::move(initActionCallBack));
    }
    void AnimateAndEquipPropsAndWait(const std::string& animationName, const std::string& propName);
    /// Picks the product up as its behaviour says.
    void AnimateAndEquipAndWait(const Product& product, const Behaviour& behaviour);
    void SetAutoActionToPose(bool value);
    void PlayPose();
    void StartHolding(const std::string& animationName);
    void StopHolding(const std::string& animationName);
    void EquipItem(const Product& product, const Behaviour& behaviour);
    void UnequipItem(const Product& product, const Behaviour& behaviour);
    void SpawnProduct(const Product& product, const Behaviour& behaviour);
    void DespawnProduct(const Product& product, const Behaviour& behaviour);
    void EquipProps(const std::string& propName);
    void UnequipProps(const std::string& propName);
    void UnequipAll();
    void AddCallback(std::function<void()> callback);
    /// In scaled seconds.
    void AddInterval(float time);
    void PlaySound(const std::string& soundName);

private:
    /// Tasks are owned by the module and run only inside its calls, so they may capture `this`.
    struct AnimationTask {
        std::function<void()> Start;
        /// None for a task that is done once started.
        std::function<bool()> IsDone;
        std::function<void()> Abandon;
    };

    void AddTask(AnimationTask task) { _animationTasks.push_back(New<AnimationTask>(std::move(task))); }
    /// A task that is over when the action of that name is.
    void AddAction(const std::string& name, std::function<void()> start);
    void StartAction(const std::string& name, const std::string& headName = {}, const std::string& bodyName = {});
    bool IsDoing(const std::string& name) const;
    void SpawnNow(const DB::Product& product, const DB::ProductBehaviour& behaviour);

    Ptr<::CharacterModule> _characterModule;
    Handle<AnimationController> _controller;
    Handle<Animator> _animator;
    std::deque<Ptr<AnimationTask>> _animationTasks;
    Ptr<AnimationTask> _currentTask;
};
