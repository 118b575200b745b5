#include "ui/framework/bindings/EventTargetBindings.h"

#include "engine/scene/SceneObject.h"
#include "foundation/sound/IBnxSound.h"
#include "kits/binding/BindingTrace.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/binding/TargetBindingRegistry.h"
#include "kits/widgets/EventListener.h"
#include "ui/framework/interaction/InteractionRequest.h"
#include "ui/framework/sound/UIEventAudio.h"

#include <array>

using Corvane::Interactivity::InteractionRequest;
using Corvane::Interactivity::InteractionRequestTrigger;

namespace Corvane::Bindwell::Binding::Vantor::Target {

namespace {

using Handler = std::function<void(const Handle<SceneObject>&, const Value&)>;
using Subscriber = Subscription (*)(Ui::EventListener&, Handler);

template <auto Event> Subscription SubscribeTo(Ui::EventListener& listener, Handler handler)
{
    return (listener.*Event)
        .Subscribe([handler = std::move(handler)](const Handle<SceneObject>& object, const auto&... arguments) {
            if constexpr (sizeof...(arguments) == 0)
                handler(object, Value());
            else
                handler(object, Value::From(arguments)...);
        });
}

using Listener = Ui::EventListener;
constexpr std::array<std::pair<std::string_view, Subscriber>, 14> Events{{
    {"onSubmit", &SubscribeTo<&Listener::Submitted>},
    {"onClick", &SubscribeTo<&Listener::Clicked>},
    {"onDoubleClick", &SubscribeTo<&Listener::DoubleClicked>},
    {"onHover", &SubscribeTo<&Listener::Hovered>},
    {"onPress", &SubscribeTo<&Listener::Pressed>},
    {"onSelect", &SubscribeTo<&Listener::Selected>},
    {"onScroll", &SubscribeTo<&Listener::Scrolled>},
    {"onDragStart", &SubscribeTo<&Listener::DragStarted>},
    {"onDrag", &SubscribeTo<&Listener::Dragged>},
    {"onDragOver", &SubscribeTo<&Listener::DraggedOver>},
    {"onDragOut", &SubscribeTo<&Listener::DraggedOut>},
    {"onDrop", &SubscribeTo<&Listener::Dropped>},
    {"onKey", &SubscribeTo<&Listener::KeyPressed>},
    {"onTooltip", &SubscribeTo<&Listener::Tooltip>},
}};

}

OnEventTargetBinding::OnEventTargetBinding(const Handle<SceneMember>& target, std::string eventName,
                                           std::string_view missing)
    : TargetBinding(target), _eventName(std::move(eventName))
{
    if (!target) {
        BindingTrace::Write(TraceLevel::Error, missing);
        return;
    }
    const auto event = std::ranges::find(Events, _eventName, &std::pair<std::string_view, Subscriber>::first);
    if (event != Events.end())
        _subscription =
            event->second(*Ui::EventListener::Get(target->GetObject()), Weak(this, &OnEventTargetBinding::Execute));
}

void OnEventTargetBinding::SetValue(const Value& value)
{
    _currentCommand = value.Is<Command>() ? value.As<Command>() : Command();
}

void OnEventTargetBinding::Execute(const Handle<SceneObject>& /*object*/, const Value& argument)
{
    if (!HasTarget() || !_currentCommand)
        return;
    BeforeCommand();
    _currentCommand.Execute(CommandParameter.IsNone() ? argument : CommandParameter);
}

BnxStagepieceOnEventTargetBinding::BnxStagepieceOnEventTargetBinding(const Handle<SceneObject>& object,
                                                                     std::string eventName)
    : OnEventTargetBinding(object, eventName, "Error - Stagepiece is null in BnxStagepieceOnEventTargetBinding"),
      _isClick(eventName == "onClick")
{
    if (!object)
        return;
    _sound = ServiceContainer::TryResolve<Plugins::Sound::IBnxSound>();
    _uiEventAudio = object->GetComponent<UIEventAudio>();
}

void BnxStagepieceOnEventTargetBinding::BeforeCommand()
{
    if (!_isClick || !_sound)
        return;
    const std::string audioID = _uiEventAudio && _uiEventAudio->When == UIEventAudio::Trigger::OnClick
                                    ? _uiEventAudio->AudioID
                                    : "button_select";
    if (!audioID.empty())
        _sound->Play(audioID);
}

BnxComponentOnEventTargetBinding::BnxComponentOnEventTargetBinding(const Handle<Component>& component,
                                                                   std::string eventName)
    : OnEventTargetBinding(component, std::move(eventName),
                           "Error - Component is null in BnxComponentOnEventTargetBinding")
{
}

BnxTriggerInteractionRequestTargetBinding::BnxTriggerInteractionRequestTargetBinding(
    const Handle<InteractionRequestTrigger>& trigger)
    : TargetBinding(trigger)
{
}

void BnxTriggerInteractionRequestTargetBinding::SetValue(const Value& value)
{
    const auto trigger = Target<InteractionRequestTrigger>();
    if (value.IsNone())
        trigger->Detach();
    else
        trigger->Attach(value.As<Ptr<InteractionRequest>>());
}

void BnxTriggerInteractionRequestTargetBinding::Dispose()
{
    if (HasTarget())
        SetValue({});
}

void RegisterEventBindings(TargetBindingRegistry& registry)
{
    for (const auto& [name, subscribe] : Events) {
        registry.Add<SceneObject>(std::string(name), [name](const Handle<SceneObject>& object) {
            return New<BnxStagepieceOnEventTargetBinding>(object, std::string(name));
        });
    }
    for (const auto& [name, subscribe] : Events) {
        registry.Add<Component>(std::string(name), [name](const Handle<Component>& component) {
            return New<BnxComponentOnEventTargetBinding>(component, std::string(name));
        });
    }
}

}
