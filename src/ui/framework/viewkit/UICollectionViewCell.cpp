#include "ui/framework/viewkit/UICollectionViewCell.h"

#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

namespace ViewKit {

void UICollectionViewCell::OnCreate()
{
    FindContentView();
}

void UICollectionViewCell::PrepareForReuse()
{
    // A cell made under an inactive list is bound before its creation step.
    FindContentView();
    SetSelected(false);
    SetHighlighted(false);
}

void UICollectionViewCell::FindContentView()
{
    // Filling by id may have found the "ContentView" of the screen around the cell.
    if (!ContentView || !ContentView->IsInside(GetTransform()))
        ContentView = GetTransform()->Find("ContentView");
    if (!ContentView)
        ContentView = GetTransform();
}

}

DESCRIBE(ViewKit::UICollectionViewCell)
{
    Base<ViewKit::UIView>();
    FIELDS(ContentView, BackgroundView, SelectedBackgroundView);
    Mark(OptionalReferences{{"ContentView", "BackgroundView", "SelectedBackgroundView"}});
}
