#pragma once

#include <string>

/// Whether a text has any characters: a binding's last link after a text, for a widget that shows only when there is
/// one to show, as in `set.Active(Title, &Cell::Title, &HasText)`.
inline bool HasText(const std::string& text)
{
    return !text.empty();
}
