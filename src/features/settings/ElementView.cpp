/*
 * Connects the widgets of one strip cell to its view model and handles pressing, tinting, picture
 * size and scrolling. Presses and the view model's colour changes both end in Tint, so the latest
 * one wins. A loaded picture sets the size of the sprite, and that size is what the surrounding
 * strip uses to place its cells.
 */
#include "features/settings/ElementView.h"

#include "data/user/UserData.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/SpringPanel.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"

namespace Assets::Project::Views::UI {

void ElementView::Bind(BindingSet<ElementViewModel>& set)
{
    set.SpriteName(Sprite, &ElementViewModel::SpriteName);
    set.Click(Button, &ElementViewModel::OnSelectCommand);
    for (const auto& lock : {WhitewashSprite, LockSprite}) {
        if (lock)
            set.Visible(lock, &ElementViewModel::IsLocked);
    }
    if (Texture) {
        // Subscribed before the picture is bound, so that a size change brought by the binding
        // itself is not missed.
        Texture->DimensionsChanged().Add(this, &ElementView::FitTexture);
        set.Picture(Texture, &ElementViewModel::TextureName);
    }
    // Read once at binding; a later change of the flag does not show here until the cell is bound
    // again.
    if (LockedGroup)
        LockedGroup->SetActive(!UserDataService::Instance()->UserData()->IsCheating);
    if (LockLabel)
        set.Text(LockLabel, &ElementViewModel::LockText);
    if (DisplayTextLabel) {
        set.Text(DisplayTextLabel, &ElementViewModel::DisplayText);
        // Starts the label in its released colour, which also tints the sprite when that colour is
        // set.
        OnPress(false);
    }
    set.Call(
        this, [this](bool isSelected) { GetComponent<Ui::Widget>()->SetOn(isSelected); },
        &ElementViewModel::IsSelected);
    set.Call(
        this,
        [this](bool isTinted) {
            // The flag is only a signal, and its false value is ignored. The colour itself is read
            // from the view model, which stores it before raising the flag.
            if (isTinted)
                Tint(ViewModel()->Color);
        },
        &ElementViewModel::ChangedColor);
    set.Watch(this, &ElementView::ScrollIntoView, &ElementViewModel::OnScroll);
}

/// The strip lays itself out again, once, late in the frame. The sprite, by which the strip measures the element,
/// takes the picture's proportions; a picture anchored within the cell keeps to its anchors, inside that.
void ElementView::FitTexture()
{
    const auto picture = Texture->MainTexture();
    if (!picture || Height == 0)
        return;
    // Multiplied first so that the ratio survives whole-number division: a 400 by 200 picture at
    // height 50 becomes 50 * 400 / 200 = 100 wide.
    const int width = Height * picture->Width() / picture->Height();
    if (const auto area = Ui::RectTransform::Of(*Texture->GetObject()); !area || !area->IsAnchored())
        Texture->SetDimensions(width, Height);
    // Done even for an anchored picture, because a strip listening to this sprite moves the
    // following cells on its notice.
    Sprite->SetDimensions(width, Height);
}

void ElementView::OnPress(bool isDown)
{
    // A colour that is not set leaves the label and the sprite as they are.
    if (const auto color = isDown ? TextLabelSelectedColor : TextLabelDefaultColor; color && DisplayTextLabel) {
        DisplayTextLabel->SetColor(*color);
        Tint(*color);
    }
}

void ElementView::Tint(Color color)
{
    Sprite->SetColor(color);
    if (Texture)
        Texture->SetColor(color);
}

void ElementView::ScrollIntoView()
{
    // The strip springs to put the element in its middle, then comes back within its ends at once.
    const auto strip = GetComponentInParent<Ui::ScrollView>();
    // Without a clipping panel there is nothing to centre in, so the request is dropped.
    if (!strip || !strip->GetPanel() || !strip->GetPanel()->Clips())
        return;
    // The spring finishes later, so the strip is checked again before it is used.
    strip->SpringToCentre(GetTransform(), ScrollSpring)->Finished.Add(this, [strip] {
        if (strip)
            (void)strip->RestrictWithinBounds(true);
    });
}

}

DESCRIBE(Assets::Project::Views::UI::ElementView)
{
    Base<BaseCollectionViewCell<ElementViewModel>>();
    FIELDS(Sprite, Button, WhitewashSprite, LockSprite, DisplayTextLabel, LockLabel, LockedGroup, Texture,
           TextLabelDefaultColor, TextLabelSelectedColor, Height);
    // Sprite and Button are left out because Bind uses them without a check.
    Mark(OptionalReferences{
        {"WhitewashSprite", "LockSprite", "DisplayTextLabel", "LockLabel", "LockedGroup", "Texture"}});
}
