#include "ui/framework/bindings/EventTargetBindings.h"

#include "engine/scene/SceneObject.h"
#include "kits/binding/Command.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/binding/TargetBindingRegistry.h"
#include "kits/widgets/EventListener.h"
#include "ui/framework/sound/IBnxSound.h"
#include "ui/framework/sound/UIEventAudio.h"

namespace Corvane::Bindwell::Binding::Vantor::Target {

namespace {

class OnEventTargetBinding final : public TargetBinding {
public:
    template <class... Args>
    OnEventTargetBinding(const Handle<SceneMember>& target, Ui::EventListener::Event<Args...>& event, bool playsClick)
        : TargetBinding(target), _playsClick(playsClick),
          _subscription(event.Subscribe(
              this, [this](const Handle<SceneObject>& object, Args... args) { Execute(object, Value::From(args)...); }))
    {
    }

    void SetValue(const Value& value) override { _command = value.Is<Command>() ? value.As<Command>() : Command(); }
    void Dispose() override { _subscription.Reset(); }

private:
    void Execute(const Handle<SceneObject>& object, const Value& argument = {})
    {
        if (!HasTarget() || !_command)
            return;
        if (_playsClick)
            PlayClick(object);
        _command.Execute(CommandParameter.IsNone() ? argument : CommandParameter);
    }

    static void PlayClick(const Handle<SceneObject>& object)
    {
        const auto own = object->GetComponent<UIEventAudio>();
        const std::string audioID = own && own->When == UIEventAudio::Trigger::OnClick ? own->AudioID : "button_select";
        if (const auto sound = ServiceContainer::TryResolve<Plugins::Sound::IBnxSound>(); sound && !audioID.empty())
            sound->Play(audioID);
    }

    bool _playsClick;
    Command _command;
    Subscription _subscription;
};

template <class Event>
void Register(TargetBindingRegistry& registry, const std::string& name, Event Ui::EventListener::* event)
{
    registry.Add<SceneMember>(name, [event, isClick = name == "onClick"](const Handle<SceneMember>& target) {
        Ui::EventListener& listener = *Ui::EventListener::Get(target->GetObject());
        return New<OnEventTargetBinding>(target, listener.*event, isClick && target.Is<SceneObject>());
    });
}

}

void RegisterEventBindings(TargetBindingRegistry& registry)
{
    using Listener = Ui::EventListener;
    Register(registry, "onSubmit", &Listener::Submitted);
    Register(registry, "onClick", &Listener::Clicked);
    Register(registry, "onDoubleClick", &Listener::DoubleClicked);
    Register(registry, "onHover", &Listener::Hovered);
    Register(registry, "onPress", &Listener::Pressed);
    Register(registry, "onSelect", &Listener::Selected);
    Register(registry, "onScroll", &Listener::Scrolled);
    Register(registry, "onDragStart", &Listener::DragStarted);
    Register(registry, "onDrag", &Listener::Dragged);
    Register(registry, "onDragOver", &Listener::DraggedOver);
    Register(registry, "onDragOut", &Listener::DraggedOut);
    Register(registry, "onDrop", &Listener::Dropped);
    Register(registry, "onKey", &Listener::KeyPressed);
    Register(registry, "onTooltip", &Listener::Tooltip);
}

}
