/*
 * Sorts the given name into sprite or picture path, and turns taps and colour changes into notices
 * for the view.
 */
#include "features/settings/ElementViewModel.h"

#include "runtime/text/Strings.h"

ElementViewModel::ElementViewModel(int index, std::function<void(int)> onSelectedCallback,
                                   const std::string& spriteName, const std::string& displayText, bool isLocked)
    : Index(index), _onSelected(std::move(onSelectedCallback))
{
    (Strings::ContainsIgnoreCase(spriteName, "images/") ? TextureName : SpriteName) = spriteName;
    IsLocked = isLocked;
    DisplayText = displayText;
}

void ElementViewModel::OnSelect()
{
    if (!_onSelected)
        return;
    OnSelected = true;
    _onSelected(Index);
}

void ElementViewModel::ChangeColor(::Color color)
{
    // Stored before the pulse, because the view reads it when the pulse arrives.
    Color = color;
    ChangedColor = true;
}
