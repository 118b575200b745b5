#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "runtime/Handle.h"

#include <optional>
#include <string>

namespace Ui {
class Atlas;
class RectTransform;
class Sprite;
class Widget;
}

namespace VantorExtensions {

/// Which side of a picture ends up with the length asked for.
enum class ImageAnchor { NONE = 0, WIDTH = 1, HEIGHT = 2 };

}

namespace VantorExtensions::ImageExtensions {

/// The atlas's sprite of that name; a name that the atlas does not have leaves the image showing nothing. A colour,
/// when given, tints it.
void SetSprite(Ui::Sprite& image, const Handle<Ui::Atlas>& atlas, const std::string& spriteName,
               std::optional<Color> color = {});
/// Takes its natural size, and then scales it, in its own proportions, until the anchored side has the length.
void SetNativeSize(Ui::Widget& image, ImageAnchor anchor, float length);

}

namespace VantorExtensions::SpriteAtlasExtensions {

inline void SetSprite(const Handle<Ui::Atlas>& atlas, Ui::Sprite& image, const std::string& spriteName,
                      std::optional<Color> color = {})
{
    ImageExtensions::SetSprite(image, atlas, spriteName, color);
}

}

/// Changes that leave a rectangle where it is on the screen.
namespace RectTransformExtension {

/// An empty handle is left alone.
void SetPivot(const Handle<Ui::RectTransform>& rect, Vector2 pivot);
void SetAnchor(const Handle<Ui::RectTransform>& rect, Vector2 anchorMin, Vector2 anchorMax);

}
