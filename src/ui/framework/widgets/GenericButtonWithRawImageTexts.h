#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

class Sprite;
class Texture;

namespace Canvas {
class Image;
}
namespace Ui {
class Label;
}

namespace UI::Elements {

/// A button filled from pictures and texts, such as a reward's: its press tells its `id`.
class GenericButtonWithRawImageTexts : public Component {
public:
    std::string id;
    std::vector<Handle<Canvas::Image>> images;
    std::vector<Handle<Ui::Label>> tmpTexts;
    std::function<void(const std::string&)> onPress;

    /// Each image below both counts shows the whole of its texture, each label below both counts its text; then the
    /// button shows.
    void Set(std::function<void(const std::string&)> onPress, const std::vector<Handle<Texture>>& tex,
             const std::vector<std::string>& texts);
    /// The button's press.
    void OnPressButton();

protected:
    void OnDestroy() override;

private:
    /// The sprite that Set made for each image, by the image's index (empty where it made none); the textures stay
    /// their owners'.
    std::vector<Handle<::Sprite>> _sprites;
};

}
