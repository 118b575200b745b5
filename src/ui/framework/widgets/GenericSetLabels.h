#pragma once

#include "engine/scene/Component.h"

class Texture;

namespace Ui {
class Label;
class Picture;
}

namespace Utils {

/// Fills a row of labels, as far as both lists go.
class GenericSetLabels : public Component {
public:
    std::vector<Handle<Ui::Label>> Texts;

    void SetText(const std::vector<std::string>& args);
};

}

namespace UI::Elements {

/// A button that is filled with pictures and texts, and reports its id.
class GenericButtonWithRawImageTexts : public Utils::GenericSetLabels {
public:
    std::string Id;
    std::vector<Handle<Ui::Picture>> Images;

    /// Also activates the button.
    void Set(std::function<void(const std::string&)> onPress, const std::vector<Handle<Texture>>& textures,
             const std::vector<std::string>& texts);
    void OnPressButton();

private:
    std::function<void(const std::string&)> _onPress;
};

}
