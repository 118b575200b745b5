#pragma once

#include "engine/scene/Component.h"
#include "kits/widgets/PointerHandler.h"

namespace Ui {

/// On a click, sends a named message with the clicked object as its argument.
class ButtonMessage : public Component, public PointerHandler {
public:
    /// None is its own object.
    Handle<SceneObject> Target;
    std::string FunctionName;

    void OnClick() override;
};

} // namespace Ui
