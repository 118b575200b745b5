/*
 * Finds the toggles that belong to a group and switches them off together.
 */
#include "kits/widgets/ToggleGroup.h"

#include "kits/widgets/Toggle.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Ui {

std::vector<Handle<Toggle>> ToggleGroup::Toggles() const
{
    std::vector<Handle<Toggle>> toggles = GetComponentsInChildren<Toggle>(true);
    for (const Handle<Toggle>& toggle : Toggle::Active()) {
        // Toggles elsewhere may have been given this group; those inside are already listed.
        if (!toggle->GetTransform()->IsInside(GetTransform()))
            toggles.push_back(toggle);
    }
    // Drops children without a number and those that answer to another group.
    std::erase_if(toggles, [this](const Handle<Toggle>& toggle) { return toggle->GetGroup().Get() != this; });
    return toggles;
}

void ToggleGroup::SwitchAllOff()
{
    // Works on a copy, since handlers may destroy toggles on the way.
    for (const Handle<Toggle>& toggle : Toggles()) {
        if (toggle)
            toggle->SetOn(false);
    }
}

} // namespace Ui

DESCRIBE(Ui::ToggleGroup)
{
    Base<Component>();
}
