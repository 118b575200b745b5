/*
 * Fills the registry that turns a target's type and a property name into a binding object. The
 * entries are factories that run when a binding is made, so no widget is touched while the
 * registry is being filled. Widgets have binding classes of their own, while collection views are
 * bound through a BnxCollectionViewSource, made on demand. FillDefaultBindingNames picks one name
 * per type for bindings that give none, and so relies on the names that FillTargetFactories
 * registers.
 */
#include "ui/framework/bindings/BnxVantorBindingBuilder.h"

#include "kits/binding/TargetBindingRegistry.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/ButtonMessage.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Slider.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "ui/framework/bindings/BnxCollectionViewSource.h"
#include "ui/framework/bindings/EventTargetBindings.h"
#include "ui/framework/bindings/WidgetTargetBindings.h"
#include "ui/framework/interaction/InteractionRequest.h"
#include "ui/framework/views/BindingOwner.h"

using Corvane::Interactivity::InteractionRequestTrigger;

namespace Corvane::Bindwell::Binding::Vantor {

namespace {

using namespace Target;

// Binding is the class created, T the type of target it is registered for. One name can serve
// several types: "value" is used for a progress bar, a slider and a toggle.
template <class Binding, class T> void AddBinding(TargetBindingRegistry& registry, std::string name)
{
    registry.Add<T>(std::move(name), [](const Handle<T>& target) { return New<Binding>(target); });
}

// Carries the selected item both ways. Write sends the bound value to SetSelectedItem; when a cell
// is picked, ItemSelected raises the signal and Report passes the item back. The other collection
// bindings only write, so a setter function is enough for them.
class SelectedItemTargetBinding final : public ConvertingTargetBinding {
public:
    explicit SelectedItemTargetBinding(const Handle<BnxCollectionViewSource>& source)
        : ConvertingTargetBinding(source, TypeOf<Value>())
    {
    }

    BindingMode DefaultMode() const override { return BindingMode::TwoWay; }
    void SubscribeToEvents() override
    {
        // The signal carries no item, so it is read from the source, where ItemSelected has put it
        // before raising.
        _changes = Source().SelectedItemChanged.Subscribe(this, [this] { Report(Source().SelectedItem()); });
    }
    // The source can outlive the binding and would otherwise go on calling it.
    void Dispose() override { _changes.Reset(); }

private:
    BnxCollectionViewSource& Source() const { return *Target<BnxCollectionViewSource>(); }
    void Write(const Value& item) override { Source().SetSelectedItem(item); }

    Subscription _changes;
};

void AddWidgetBindings(TargetBindingRegistry& registry)
{
    AddBinding<BnxUIProgressBarValueTargetBinding, Ui::ProgressBar>(registry, "value");
    AddBinding<BnxUISliderValueTargetBinding, Ui::Slider>(registry, "value");
    AddBinding<BnxUIToggleValueTargetBinding, Ui::Toggle>(registry, "value");
    AddBinding<BnxUIInputTextTargetBinding, Ui::InputField>(registry, "text");
    AddBinding<BnxUIWidgetActiveTargetBinding, Ui::Widget>(registry, "widgetActive");
    AddBinding<BnxUILabelTextTargetBinding, Ui::Label>(registry, "text");
    AddBinding<BnxUISpriteSpriteNameTargetBinding, Ui::Sprite>(registry, "spriteName");
    AddBinding<BnxUIButtonIsEnabledTargetBinding, Ui::Button>(registry, "isEnabled");
    AddBinding<BnxStagepieceActiveTargetBinding, SceneMember>(registry, "active");
    AddBinding<BnxBehaviourEnabledTargetBinding, Component>(registry, "enabled");
}

void AddColorBindings(TargetBindingRegistry& registry)
{
    AddBinding<UISpriteColorTargetBinding, Ui::Widget>(registry, "color");
    AddBinding<UIButtonColorTargetBinding, Ui::Button>(registry, "defaultColor");
}

/// Each name binds on a source, and on a collection view, which is given a source if it has none.
template <class F> void AddSourceBinding(TargetBindingRegistry& registry, const std::string& name, F create)
{
    registry.Add<BnxCollectionViewSource>(name, create);
    registry.Add<ViewKit::UICollectionView>(name, [create](const Handle<ViewKit::UICollectionView>& view) {
        // Only the first binding on a view makes a source; later ones share it. A screen's own
        // subclass has to be in place before that, or a plain source takes its position.
        if (!view->Source)
            view->Source = New<BnxCollectionViewSource>(view);
        return create(Handle<BnxCollectionViewSource>(view->Source.Cast<BnxCollectionViewSource>()));
    });
}

void AddSourceSetter(TargetBindingRegistry& registry, const std::string& name,
                     void (*write)(BnxCollectionViewSource&, const Value&))
{
    // A plain function pointer is taken, so the lambdas handed in must capture nothing. It is
    // copied into the binding together with the source handle, because the binding writes long
    // after this call has returned.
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
    // The same method by which GetCell hands a cell its item.
    registry.AddSetter<BindingOwner, Ptr<Object>>("DataContext", &BindingOwner::SetDataContext);
    AddBinding<Target::BnxTriggerInteractionRequestTargetBinding, InteractionRequestTrigger>(registry, "SourceObject");
    AddColorBindings(registry);
}

// Names are matched as strings, so one that changes where it is registered has to change here too:
// a label's "text" is the name from AddWidgetBindings.
void BnxVantorBindingBuilder::FillDefaultBindingNames(TargetBindingRegistry& registry)
{
    registry.SetDefaultName<BnxCollectionViewSource>("ItemsSource");
    registry.SetDefaultName<ViewKit::UICollectionView>("ItemsSource");
    registry.SetDefaultName<Ui::Sprite>("spriteName");
    registry.SetDefaultName<Ui::Label>("text");
    registry.SetDefaultName<Ui::InputField>("text");
    registry.SetDefaultName<SceneObject>("active");
    registry.SetDefaultName<Ui::ProgressBar>("value");
    registry.SetDefaultName<Ui::Slider>("value");
    registry.SetDefaultName<Ui::Toggle>("value");
    registry.SetDefaultName<Ui::Button>("onClick");
    registry.SetDefaultName<Ui::ButtonMessage>("onClick");
    registry.SetDefaultName<InteractionRequestTrigger>("SourceObject");
}

}
