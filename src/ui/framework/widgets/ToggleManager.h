#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "runtime/Signal.h"

namespace Ui {
class Button;
class Widget;
}

struct ToggleItem {
    std::string Name;
    Handle<Ui::Button> Button;
    /// Shown while the item is on. Items may share one.
    Handle<SceneObject> Container;
    Handle<Ui::Widget> Label;

    bool IsOn() const;
};

/// A row of buttons of which one is lit and shows its container; unless told otherwise by then, the first is switched
/// on in the first frame. A lit button takes the "on" look of its style (`tab`, `choice`), and any colours given here.
///
///     <ToggleManager><ToggleItemList><Item name="Info" button="InfoTab" container="InfoPage"/>...
class ToggleManager : public Component {
public:
    bool CanToggleOff = false;
    std::optional<Color> ButtonActiveColor, ButtonInactiveColor, TextActiveColor, TextInactiveColor;
    std::vector<ToggleItem> ToggleItemList;

    Signal<Handle<Ui::Button>> OnToggleButtonClick;
    Signal<ToggleItem> OnToggleEnabled;

    void AddToggleItem(const ToggleItem& item, bool enable);

    void OnClick(const Handle<Ui::Button>& button);
    void OnClick(const std::string& name);
    void SetOn(const Handle<Ui::Button>& button);
    /// An unknown name switches everything off.
    void SetOn(const std::string& name);
    void SetOff(const std::string& name);
    /// Changes the look only.
    void ForceLightUp(const std::string& name);

    /// Whether the item's container is being shown for an item of another name.
    bool IsSameAsActiveContainer(const ToggleItem& itemToCheck) const;
    bool IsOn(const std::string& name) const { return IsSameAsActiveContainer(GetToggleItem(name)); }

    /// An empty item when there is none.
    ToggleItem GetToggleItem(const Handle<Ui::Button>& button) const;
    ToggleItem GetToggleItem(const std::string& name) const;

private:
    void OnFirstFrame() override;
    void OnButtonClicked(const Handle<SceneObject>& object);
    void Hook(const ToggleItem& item);
    void Light(const ToggleItem& item, bool lit, bool hover = true) const;
    void Switch(const ToggleItem& item, bool on) const;

    bool _inited = false;
};
