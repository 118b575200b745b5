/*
 * Feeds the grid from the screen's view model: Show and Rebind reset the item count, and
 * UpdateHolder fills a cell by its index. Rebind and UpdateHolder do nothing until Show has stored
 * the screen.
 */
#include "features/dressup/views/DressupItemList.h"

#include "engine/scene/SceneObject.h"
#include "features/dressup/DressupElementViewModel.h"
#include "features/dressup/DressupViewModel.h"
#include "features/dressup/views/DressupAssetElementView.h"
#include "runtime/reflection/Describe.h"

void DressupItemList::Show(const Ptr<DressupViewModel>& screen)
{
    _screen = screen;
    ResetItems(static_cast<int>(screen->DressupObjects().size()));
    ScrollTo(0);
}

void DressupItemList::Rebind()
{
    if (_screen)
        ResetItems(static_cast<int>(_screen->DressupObjects().size()));
}

int DressupItemList::Lanes() const
{
    return DressupViewModel::DressupItemColumns;
}

void DressupItemList::UpdateHolder(Canvas::ItemHolder& holder)
{
    if (!_screen)
        return;
    const auto cell = holder.Root->GetComponent<DressupAssetElementView>();
    // A cell is given its view model once and keeps it; later calls only put the object of the new
    // index into it.
    if (!cell->ViewModel())
        cell->SetViewModel(_screen->CreateDressupElementViewModel());
    _screen->OnInitItem(cell->ViewModel(), holder.ItemIndex);
}

DESCRIBE(DressupItemList)
{
    Base<Canvas::ListAdapter>();
}
