#pragma once

#include "engine/scene/Component.h"
#include "foundation/binding/NotifyPropertyBase.h"

/// A component that is a source or an owner of light bindings.
class NotifyPropertyBehaviour : public Component, public NotifyPropertyBase {
protected:
    bool IsBehaviour() const final { return true; }
};
