#pragma once

#include "kits/widgets/CurrentWidget.h"
#include "kits/widgets/Element.h"
#include "kits/widgets/PointerHandler.h"

namespace Ui {

class ToggleGroup;

/// On or off, by a click or by code. It lights the widget on its object (see
/// Widget::SetOn). Switching one on switches off the others of its group: those
/// under the same ToggleGroup, or else the active ones with the same number.
class Toggle : public Element, public PointerHandler, public CurrentWidget<Toggle> {
public:
    /// On a real change only.
    Signal<bool> Changed;
    /// The group number that stands for the toggles with the same parent.
    static constexpr int Siblings = -1;
    /// 0 is none.
    int Group = 0;
    /// Whether a click may switch off the one that is on in its group.
    bool AllowsNone = false;

    /// Those enabled on active objects, in the order they became so.
    static const std::vector<Handle<Toggle>>& Active();

    bool IsOn() const { return _on; }
    void SetOn(bool on) { Set(on, true); }
    void Set(bool on, bool notify);
    Handle<ToggleGroup> GetGroup() const;
    void SetGroup(Handle<ToggleGroup> group);

    void OnClick() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const Component& source, const CopyMap& map) override;

private:
    std::vector<Handle<Toggle>> Rivals() const;

    bool _on = false;
    Handle<ToggleGroup> _group;
};

} // namespace Ui
