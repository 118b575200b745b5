#pragma once

#include "features/settings/ElementViewModel.h"
#include "kits/widgets/PointerHandler.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

namespace Ui {
class Button;
class Label;
class Picture;
class Sprite;
}

namespace Assets::Project::Views::UI {

/// The cell of a strip; "Views/UI/ElementView" is one. The widget on its object is "on" while the element is selected.
class ElementView : public BaseCollectionViewCell<ElementViewModel>, public Ui::PointerHandler {
public:
    Handle<Ui::Sprite> Sprite;
    Handle<Ui::Button> Button;
    // All that follows is optional.
    Handle<Ui::Sprite> WhitewashSprite, LockSprite;
    Handle<Ui::Label> DisplayTextLabel, LockLabel;
    Handle<SceneObject> LockedGroup;
    Handle<Ui::Picture> Texture;
    std::optional<Color> TextLabelDefaultColor, TextLabelSelectedColor;
    /// The height that a loaded picture is given; with 0 it fits the room it has.
    int Height = 0;

    void OnPress(bool isDown) override;

protected:
    void Bind(BindingSet<ElementViewModel>& set) override;

private:
    void FitTexture();
    void Tint(Color color);
    void ScrollIntoView();

    static constexpr float ScrollSpring = 6;
};

}
