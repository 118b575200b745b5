#include "world/overlays/FurnitureEditView.h"

#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"

namespace {

constexpr int MaxColorButtons = 4;

}

void FurnitureEditView::Bind(BindingSet<FurnitureViewModel>& set)
{
    using Model = FurnitureViewModel;
    const auto model = ViewModel();
    const auto& piece = *model->FurnitureNew;
    set.Click(RotateButton, &Model::RotateFurnitureCommand);
    set.Click(RemoveButton, &Model::RemoveFurnitureCommand);
    set.Click(PlaceButton, &Model::PlaceFurnitureCommand);
    set.Click(BuyButton, &Model::BuyFurnitureCommand);
    set.Click(CancelButton, &Model::CancelBuildFurnitureCommand);
    // No code refuses to place or buy what overlaps: the buttons are not there then.
    set.Active(NotIsIntersect->GetObject(), &Model::IsIntersect).WithConversion(Converters::Not);
    RemoveButton->GetObject()->SetActive(piece.IsOwnedFurniture());
    CancelButton->GetObject()->SetActive(piece.IsPlaceHolder());
    PlaceButton->GetObject()->SetActive(piece.IsOwnedFurniture() || piece.CanTakeFromStock);
    BuyButton->GetObject()->SetActive(piece.IsPlaceHolder() && !piece.CanTakeFromStock);

    const auto& colors = piece.FurnitureInfo->FurnitureColorList;
    for (int index = 0; index < std::ssize(ColorButtons); ++index) {
        const auto& button = ColorButtons[index];
        const bool shown = index < MaxColorButtons && index < std::ssize(colors) && colors.size() > 1;
        button->GetObject()->SetActive(shown);
        if (!shown)
            continue;
        // Each button wears the colour it gives, so that the four are told apart.
        button->SetNormalColor(colors[index]->Color());
        set.Click(button, &Model::ChangeColorVariationCommand).CommandParameter(index);
    }
}

DESCRIBE(FurnitureEditView)
{
    Base<BaseView<FurnitureViewModel>>();
    FIELDS(RotateButton, RemoveButton, PlaceButton, BuyButton, CancelButton, ColorButtons, NotIsIntersect);
}
