/*
 * Keeps the on state and enforces that switching one toggle on switches its rivals off. Set is the
 * one place where the state changes: it lights the widget, turns off what Rivals returns, then
 * raises Changed. Rivals come from the ToggleGroup if there is one, else from the group number.
 */
#include "kits/widgets/Toggle.h"

#include "engine/scene/CopyMap.h"
#include "engine/templates/TemplateEvents.h"
#include "kits/widgets/ToggleGroup.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

std::vector<Handle<Toggle>> activeToggles;

} // namespace

const std::vector<Handle<Toggle>>& Toggle::Active()
{
    return activeToggles;
}

Handle<ToggleGroup> Toggle::GetGroup() const
{
    // A group that was set wins; otherwise only a toggle with a number looks for one among its
    // parents.
    return _group || Group == 0 ? _group : GetComponentInParent<ToggleGroup>();
}

void Toggle::SetGroup(Handle<ToggleGroup> group)
{
    _group = std::move(group);
}

std::vector<Handle<Toggle>> Toggle::Rivals() const
{
    const Handle<ToggleGroup> group = GetGroup();
    const Handle<Transform> parent = GetTransform()->Parent();
    // Groups and siblings include inactive toggles, while a plain number reaches only the active
    // ones.
    std::vector<Handle<Toggle>> rivals = group                         ? group->Toggles()
                                         : Group == Siblings && parent ? parent->GetComponentsInChildren<Toggle>(true)
                                                                       : activeToggles;
    // Both must have the same ToggleGroup or none, so an equal number does not link a grouped
    // toggle to a loose one.
    std::erase_if(rivals, [&](const Handle<Toggle>& other) {
        if (other == this || other->GetGroup() != group)
            return true;
        return !group && (Group == 0 || other->Group != Group ||
                          (Group == Siblings && other->GetTransform()->Parent() != parent));
    });
    return rivals;
}

void Toggle::Set(bool on, bool notify)
{
    if (on == _on)
        return;
    // Stored before anything else is called, so a handler that sets the same value again returns
    // at once.
    _on = on;
    if (const Handle<Widget> widget = GetComponent<Widget>())
        widget->SetOn(on);
    if (on) {
        // Rivals returns its own list, so handlers may enable or disable toggles meanwhile; one
        // destroyed by then is skipped.
        for (const Handle<Toggle>& rival : Rivals()) {
            if (rival)
                rival->Set(false, notify);
        }
    }
    // A rival's handler may have destroyed this toggle or switched it back, and then its news is
    // out of date.
    if (notify && !IsDestroyed() && _on == on)
        RaiseAsCurrent(this, Changed, on);
}

void Toggle::OnClick()
{
    // In a group, a click on the toggle that is on does nothing unless AllowsNone is set; without
    // a group it always flips.
    if (!_on || AllowsNone || (Group == 0 && !_group))
        SetOn(!_on);
}

void Toggle::OnEnable()
{
    Element::OnEnable();
    activeToggles.emplace_back(this);
}

void Toggle::OnDisable()
{
    std::erase(activeToggles, Handle(this));
}

void Toggle::OnCopied(const Component& source, const CopyMap& map)
{
    _group = map(static_cast<const Toggle&>(source)._group);
}

} // namespace Ui

DESCRIBE(Ui::Toggle)
{
    Base<Ui::Element>();
    // Before the group, so that copying one that is on switches no other off.
    Accessor("Value", &Type::IsOn, &Type::SetOn);
    FIELDS(Group, AllowsNone);
    Mark(TemplateEvents().Add("Changed", &Type::Changed));
}
