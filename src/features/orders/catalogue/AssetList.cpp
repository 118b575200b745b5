#include "features/orders/catalogue/AssetList.h"

#include "engine/scene/SceneObject.h"
#include "features/orders/catalogue/AssetPanelViewModel.h"
#include "features/orders/catalogue/ProductElementView.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace {

/// Wide enough for a card to show a name such as "Little Black Dress" beside its time at the name's own size; four
/// lanes still fit on a 4:3 screen.
constexpr float LeastLaneWidth = 228;

}

void AssetList::Show(const Ptr<AssetPanelViewModel>& panel)
{
    _panel = panel;
    ResetItems(static_cast<int>(panel->DisplayProductList->size()));
    ScrollTo(0);
}

int AssetList::Lanes() const
{
    return std::max(RoundDown(Breadth() / LeastLaneWidth), 1);
}

void AssetList::UpdateHolder(Canvas::ItemHolder& holder)
{
    const auto card = holder.Root->GetComponent<ProductElementView>();
    if (!card->ViewModel())
        card->SetViewModel(_panel->CreateCell());
    _panel->FillCell(card->ViewModel(), holder.ItemIndex);
}

DESCRIBE(AssetList)
{
    Base<Canvas::ListAdapter>();
}
