#pragma once

#include "engine/scene/Component.h"

class Sprite;
class Texture2D;

namespace Ui {
class Widget;
}

/// What has been loaded for the widget on its object. It awaits one file at a time, and destroys what it has made, and
/// only that, with the object.
class PictureFile : public Component {
public:
    /// The texture is none for a damaged file.
    using Arrived = std::function<void(const Handle<Texture2D>&)>;

    static Handle<PictureFile> Of(const Handle<Ui::Widget>& widget);
    static bool IsPath(std::string_view name) { return name.find_first_of("/\\") != name.npos; }

    /// Hides the widget until the file is there, unless told not to. A file that never comes calls nothing.
    void Load(const std::string& path, Arrived arrived, bool hidesUntilThere = true);
    /// Gives up any awaited file, shows the widget again, and destroys what was loaded.
    void Clear();
    /// Keeps the sprite until the next `Load` or `Clear`.
    Handle<Sprite> Own(Handle<Sprite> sprite);

private:
    void OnDestroy() override { Clear(); }
    bool AlwaysNeedsDestroyStep() const override { return true; }

    Handle<Ui::Widget> _widget;
    std::string _awaitedPath;
    bool _isHiding = false;
    Handle<Texture2D> _texture;
    Handle<Sprite> _sprite;
};
