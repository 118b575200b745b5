#include "ui/framework/bindings/BnxVantorBindingBuilder.h"

#include "kits/binding/TargetBindingRegistry.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/ButtonMessage.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "ui/framework/bindings/BnxCollectionViewSource.h"
#include "ui/framework/bindings/EventTargetBindings.h"
#include "ui/framework/interaction/InteractionRequest.h"
#include "ui/framework/views/BindingOwner.h"

using Corvane::Interactivity::InteractionRequest;
using Corvane::Interactivity::InteractionRequestTrigger;

namespace Corvane::Bindwell::Binding::Vantor {

namespace {

/// For a widget whose `Changed` signal carries its new value.
template <class Widget, class V> class TwoWayTargetBinding final : public ConvertingTargetBinding {
public:
    using Setter = std::function<void(Widget&, const V&)>;

    TwoWayTargetBinding(const Handle<Widget>& widget, Setter set)
        : ConvertingTargetBinding(widget, TypeOf<V>()), _set(std::move(set))
    {
    }

    BindingMode DefaultMode() const override { return BindingMode::TwoWay; }
    void SubscribeToEvents() override
    {
        _changes = Target<Widget>()->Changed.Subscribe(this, [this](const V& value) { Report(value); });
    }
    void Dispose() override { _changes.Reset(); }

private:
    void Write(const Value& converted) override { _set(*Target<Widget>(), converted.To<V>()); }

    Setter _set;
    Subscription _changes;
};

template <class Widget, class V>
void AddTwoWay(TargetBindingRegistry& registry, std::string name, std::function<void(Widget&, const V&)> set)
{
    registry.Add<Widget>(std::move(name), [set](const Handle<Widget>& widget) {
        return New<TwoWayTargetBinding<Widget, V>>(widget, set);
    });
}

class SelectedItemTargetBinding final : public ConvertingTargetBinding {
public:
    explicit SelectedItemTargetBinding(const Handle<BnxCollectionViewSource>& source)
        : ConvertingTargetBinding(source, TypeOf<Value>())
    {
    }

    BindingMode DefaultMode() const override { return BindingMode::TwoWay; }
    void SubscribeToEvents() override
    {
        _changes = Source().SelectedItemChanged.Subscribe(this, [this] { Report(Source().SelectedItem()); });
    }
    void Dispose() override { _changes.Reset(); }

private:
    BnxCollectionViewSource& Source() const { return *Target<BnxCollectionViewSource>(); }
    void Write(const Value& item) override { Source().SetSelectedItem(item); }

    Subscription _changes;
};

class InteractionRequestTargetBinding final : public TargetBinding {
public:
    using TargetBinding::TargetBinding;

    void SetValue(const Value& value) override
    {
        Target<InteractionRequestTrigger>()->Attach(value.As<Ptr<InteractionRequest>>());
    }
    void Dispose() override
    {
        if (HasTarget())
            SetValue({});
    }
};

void AddWidgetBindings(TargetBindingRegistry& registry)
{
    AddTwoWay<Ui::ProgressBar, float>(registry, "value", &Ui::ProgressBar::SetValue);
    AddTwoWay<Ui::Toggle, bool>(registry, "value", &Ui::Toggle::SetOn);
    AddTwoWay<Ui::InputField, std::string>(registry, "text", &Ui::InputField::SetText);
    registry.AddSetter<Ui::Widget, bool>("widgetActive",
                                         [](Ui::Widget& widget, bool shown) { widget.SetAlpha(shown ? 1 : 0); });
    registry.AddSetter<Ui::Widget, Color>("color", &Ui::Widget::SetColor);
    registry.AddSetter<Ui::Button, Color>("defaultColor", [](Ui::Button& button, Color color) {
        button.SetNormalColor(color);
        button.SetPressedColor(color);
        button.SetHoverColor(color);
    });
    registry.AddSetter<Ui::Label, std::string>("text", &Ui::Label::SetText);
    registry.AddSetter<Ui::Sprite, std::string>("spriteName", [](Ui::Sprite& sprite, const std::string& name) {
        if (!name.empty())
            sprite.SetSpriteName(name);
    });
    registry.AddSetter<Ui::Button, bool>("isEnabled", &Ui::Button::SetInteractable);
    registry.AddSetter<SceneMember, bool>(
        "active", [](SceneMember& member, bool active) { member.GetObject()->SetActive(active); });
    registry.AddSetter<Component, bool>("enabled", &Component::SetEnabled);
}

/// Each name binds on a source, and on a collection view, which is given a source if it has none.
template <class F> void AddSourceBinding(TargetBindingRegistry& registry, const std::string& name, F create)
{
    registry.Add<BnxCollectionViewSource>(name, create);
    registry.Add<ViewKit::UICollectionView>(name, [create](const Handle<ViewKit::UICollectionView>& view) {
        if (!view->Source)
            view->Source = New<BnxCollectionViewSource>(view);
        return create(Handle<BnxCollectionViewSource>(view->Source.Cast<BnxCollectionViewSource>()));
    });
}

void AddSourceSetter(TargetBindingRegistry& registry, const std::string& name,
                     void (*write)(BnxCollectionViewSource&, const Value&))
{
    AddSourceBinding(registry, name, [write](const Handle<BnxCollectionViewSource>& source) {
        return New<FunctionTargetBinding>(source, TypeOf<Value>(), [=](const Value& value) { write(*source, value); });
    });
}

void AddCollectionBindings(TargetBindingRegistry& registry)
{
    using Source = BnxCollectionViewSource;
    AddSourceSetter(registry, "ItemsSource", [](Source& source, const Value& items) { source.SetItemsSource(items); });
    AddSourceSetter(registry, "HighlightedItem",
                    [](Source& source, const Value& item) { source.SetHighlightedItem(item); });
    AddSourceSetter(registry, "SelectionChangedCommand", [](Source& source, const Value& command) {
        source.SelectionChangedCommand = command.To<Command>();
    });
    AddSourceSetter(registry, "HighlightChangedCommand", [](Source& source, const Value& command) {
        source.HighlightChangedCommand = command.To<Command>();
    });
    AddSourceBinding(registry, "SelectedItem",
                     [](const Handle<Source>& source) { return New<SelectedItemTargetBinding>(source); });
}

}

void BnxVantorBindingBuilder::FillTargetFactories(TargetBindingRegistry& registry)
{
    AddWidgetBindings(registry);
    Target::RegisterEventBindings(registry);
    AddCollectionBindings(registry);
    registry.AddSetter<BindingOwner, Ptr<Object>>("DataContext", &BindingOwner::SetDataContext);
    registry.Add<InteractionRequestTrigger>("SourceObject", [](const Handle<InteractionRequestTrigger>& trigger) {
        return New<InteractionRequestTargetBinding>(trigger);
    });
}

void BnxVantorBindingBuilder::FillDefaultBindingNames(TargetBindingRegistry& registry)
{
    registry.SetDefaultName<BnxCollectionViewSource>("ItemsSource");
    registry.SetDefaultName<ViewKit::UICollectionView>("ItemsSource");
    registry.SetDefaultName<Ui::Sprite>("spriteName");
    registry.SetDefaultName<Ui::Label>("text");
    registry.SetDefaultName<Ui::InputField>("text");
    registry.SetDefaultName<SceneObject>("active");
    registry.SetDefaultName<Ui::ProgressBar>("value");
    registry.SetDefaultName<Ui::Toggle>("value");
    registry.SetDefaultName<Ui::Button>("onClick");
    registry.SetDefaultName<Ui::ButtonMessage>("onClick");
    registry.SetDefaultName<InteractionRequestTrigger>("SourceObject");
}

}
