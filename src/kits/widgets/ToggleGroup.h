#pragma once

#include "engine/scene/Component.h"

namespace Ui {

class Toggle;

/// Groups the toggles that were given it, and those below its object that have
/// a group number, apart from any others of that number.
class ToggleGroup : public Component {
public:
    std::vector<Handle<Toggle>> Toggles() const;
    void SwitchAllOff();
};

} // namespace Ui
