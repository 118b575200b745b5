#pragma once

#include "foundation/binding/ICustomBinding.h"

namespace Ui {
class Atlas;
}

/// Shows a file in a `Ui::Picture`, or a sprite of the atlas when the name has no slash or backslash. The picture is
/// invisible until its file has arrived.
class RawImageBindAction : public ICustomBinding {
public:
    Handle<Ui::Atlas> TargetAtlas;
    std::function<void()> OnImageLoaded;

    void OnValueChanged(const Handle<Object>& picture, const Value& path, ValueApplied onShown = {}) override;
    void OnUnRegister(const Handle<Object>& picture) override;
};
