#pragma once

#include "ui/framework/light/NotifyPropertyBehaviour.h"

namespace Ui {
class Label;
}

/// A character's speech bubble.
class BubbleText : public NotifyPropertyBehaviour {
public:
    Handle<Ui::Label> Text;
    /// Optional. Activating it plays the closing animation, which ends by calling `OnDisappeared`.
    Handle<SceneObject> BubbleTick;
    std::function<void()> OnDisappearedAction;

    void SetText(const std::string& text);
    /// An animated close leaves the bubble active: whoever listens hides it.
    void SetActive(bool active, bool animate);
    bool IsActive() const;
    void OnDisappeared();
};
