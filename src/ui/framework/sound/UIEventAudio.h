#pragma once

#include "engine/scene/Component.h"

/// Gives an object whose click is bound a sound of its own in place of the usual one.
class UIEventAudio : public Component {
public:
    enum class Trigger { OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease, Custom };

    Trigger When = Trigger::OnClick;
    /// Empty is silence.
    std::string AudioID;
};
DESCRIBE_ENUM(UIEventAudio::Trigger, OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease, Custom)
