#pragma once

#include "kits/binding/Command.h"
#include "kits/binding/TargetBinding.h"
#include "runtime/Signal.h"

#include <string>

class Component;
class SceneMember;
class SceneObject;
class TargetBindingRegistry;
class UIEventAudio;

namespace Corvane::Bindwell::Plugins::Sound {
class IBnxSound;
}

namespace Corvane::Interactivity {
class InteractionRequestTrigger;
}

namespace Corvane::Bindwell::Binding::Vantor::Target {

/// Runs a command on one input event of an object's listener: "onClick", "onPress", "onDrag" and the rest. The
/// event's own value is the command's parameter. An unknown name listens to nothing.
class OnEventTargetBinding : public TargetBinding {
public:
    void SetValue(const Value& value) override;
    void Dispose() override { _subscription.Reset(); }

protected:
    /// `missing` is the error traced when the target has already gone; the binding then stays inert.
    OnEventTargetBinding(const Handle<SceneMember>& target, std::string eventName, std::string_view missing);

private:
    virtual void BeforeCommand() {}
    void Execute(const Handle<SceneObject>& object, const Value& argument);

    std::string _eventName;
    Command _currentCommand;
    Subscription _subscription;
};

/// An event bound on an object; a click also plays the click sound. The sound service and the object's own
/// `UIEventAudio` are those there when the binding is made.
class BnxStagepieceOnEventTargetBinding final : public OnEventTargetBinding {
public:
    BnxStagepieceOnEventTargetBinding(const Handle<SceneObject>& object, std::string eventName);

private:
    void BeforeCommand() override;

    bool _isClick;
    Ptr<Plugins::Sound::IBnxSound> _sound;
    Handle<UIEventAudio> _uiEventAudio;
};

/// An event bound on a component: that of the listener of its object, without a sound.
class BnxComponentOnEventTargetBinding final : public OnEventTargetBinding {
public:
    BnxComponentOnEventTargetBinding(const Handle<Component>& component, std::string eventName);
};

/// "SourceObject" of a trigger: the interaction request it listens to. None detaches it.
class BnxTriggerInteractionRequestTargetBinding final : public TargetBinding {
public:
    explicit BnxTriggerInteractionRequestTargetBinding(const Handle<Interactivity::InteractionRequestTrigger>& trigger);

    void SetValue(const Value& value) override;
    void Dispose() override;
};

/// The names of the input events, in the order they are registered.
void RegisterEventBindings(TargetBindingRegistry& registry);

}
