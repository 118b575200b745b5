/*
 * Adds an optional tint and a wash to the base button's binding, the wash being switched whenever
 * IsSelected is reported; the brand button inherits both unchanged.
 */
#include "features/dressup/views/DressupCategoryElementView.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"

namespace Assets::Project::Views::UI {

void DressupCategoryElementView::Bind(BindingSet<ElementViewModel>& set)
{
    ElementView::Bind(set);
    if (TextLabelDefaultColor)
        Sprite->SetColor(*TextLabelDefaultColor);
    set.Call(
        this,
        [this](bool isSelected) {
            // The lock is read at the moment the selection is reported, and a button without a
            // wash sprite is left alone.
            if (SelectedWhitewashSprite)
                SelectedWhitewashSprite->GetObject()->SetActive(!isSelected && !ViewModel()->IsLocked);
        },
        &ElementViewModel::IsSelected);
}

}

DESCRIBE(Assets::Project::Views::UI::DressupCategoryElementView)
{
    Base<Assets::Project::Views::UI::ElementView>();
    FIELDS(SelectedWhitewashSprite);
}

DESCRIBE(Assets::Project::Views::UI::DressupBrandElementView)
{
    Base<Assets::Project::Views::UI::DressupCategoryElementView>();
}
