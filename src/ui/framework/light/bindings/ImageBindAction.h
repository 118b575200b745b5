#pragma once

#include "foundation/binding/ICustomBinding.h"

namespace Canvas {
class Image;
}
namespace Ui {
class Atlas;
}

/// Shows a sprite of the atlas in a `Canvas::Image`, or a file when the name has a slash or a backslash. The image is
/// invisible until its file has arrived.
class ImageBindAction : public ICustomBinding {
public:
    Handle<Ui::Atlas> TargetAtlas;
    std::function<void(const Handle<Canvas::Image>&)> OnImageLoaded;

    void OnValueChanged(const Handle<Object>& image, const Value& path, ValueApplied onShown = {}) override;
    void OnUnRegister(const Handle<Object>& image) override;

    /// What a loaded file's texture and sprite are called: its path, or for an address its path on the host, from
    /// the first "/" at or after the eleventh character.
    static std::string LoadedName(std::string_view path);
};

/// Screens of the main framework show sprite objects in the same widget.
using UI2DSpriteBindAction = ImageBindAction;
