/*
 * Positions the cells of a strip by hand. A cell that is shown, removed or resized leads to
 * PlaceFrom, which walks from the changed slot to the end and sets each position from the last
 * placed cell before it. No offsets are stored: they are read back from the transforms and sprite
 * widths, so a cell must have its size before it is placed.
 */
#include "features/settings/DynamicWidthCollectionViewSource.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/settings/ElementView.h"
#include "kits/widgets/Sprite.h"

using Assets::Project::Views::UI::ElementView;

DynamicWidthCollectionViewSource::DynamicWidthCollectionViewSource(Handle<ViewKit::UICollectionView> collectionView,
                                                                   int height, int padding)
    : BnxCollectionViewSource(std::move(collectionView)), _height(height), _padding(padding)
{
}

void DynamicWidthCollectionViewSource::WillDisplayCell(const Handle<ViewKit::UICollectionViewCell>& cell,
                                                       IndexPath indexPath)
{
    const auto element = cell->GetComponent<ElementView>();
    if (!element)
        return;
    // Set first, because the element ignores a loaded picture while its height is 0.
    element->Height = _height;
    const auto sprite = element->Sprite;
    // At its own proportions: its natural size, scaled to the strip's height.
    sprite->MakePixelPerfect();
    // At least 1, so that the division below holds for an empty sprite. Multiplying before
    // dividing keeps the ratio in whole numbers: 200 by 100 at height 50 gives 200 * 50 / 100 =
    // 100.
    const int natural = std::max(sprite->Height(), 1);
    sprite->SetDimensions(sprite->Width() * _height / natural, _height);
    PlaceFrom(indexPath.Index);
    // A picture from the device comes in a later frame, and gives the sprite its width then.
    sprite->DimensionsChanged().Add(this, [this, object = cell->GetObject()] { OnResized(object); });
}

void DynamicWidthCollectionViewSource::CellDisplayingEnded(const Handle<ViewKit::UICollectionViewCell>& cell,
                                                           IndexPath indexPath)
{
    // The ended cell can still be in the child list, so it is named as leaving and the next cell
    // closes up to the one before it.
    PlaceFrom(indexPath.Index + 1, cell->GetObject());
}

Handle<ElementView> DynamicWidthCollectionViewSource::ElementAt(int index) const
{
    const auto& cells = CollectionView->ChildList();
    const auto slot = static_cast<std::size_t>(index);
    return index >= 0 && slot < cells.size() && cells[slot] ? cells[slot]->GetComponent<ElementView>() : nullptr;
}

void DynamicWidthCollectionViewSource::PlaceFrom(int first, const Handle<SceneObject>& leaving)
{
    const auto isPlaced = [&](const Handle<ElementView>& element) {
        return element && element->GetObject() != leaving;
    };
    Handle<ElementView> before;
    // Slots without a usable element are passed over; if none is found, the first placed cell
    // starts the row.
    for (int index = first - 1; index >= 0 && !before; --index) {
        if (const auto element = ElementAt(index); isPlaced(element))
            before = element;
    }
    const int count = static_cast<int>(CollectionView->ChildList().size());
    for (int index = std::max(first, 0); index < count; ++index) {
        const auto element = ElementAt(index);
        if (!isPlaced(element))
            continue;
        // Widths in whole units, halved with the remainder dropped.
        const int halfWidth = element->Sprite->Width() / 2;
        const auto transform = element->GetTransform();
        if (!before) {
            transform->SetLocalPosition({static_cast<float>(halfWidth), 0, 0});
        } else {
            const Vector3 from = before->GetTransform()->LocalPosition();
            const int previousHalf = before->Sprite->Width() / 2;
            // Positions are centres. With widths 100 and 60 and padding 10, the first lies at 50
            // and the second at 50 + 10 + 30 + 50 = 140, so its left edge is 10 past the first's
            // right edge.
            transform->SetLocalPosition(
                {from.X + static_cast<float>(_padding + halfWidth + previousHalf), from.Y, from.Z});
        }
        before = element;
    }
}

void DynamicWidthCollectionViewSource::OnResized(const Handle<SceneObject>& cell)
{
    if (!cell || !CollectionView)
        return;
    // The slot is looked up now, since it may have shifted after the cell was displayed.
    const auto& cells = CollectionView->ChildList();
    if (const auto found = std::ranges::find(cells, cell); found != cells.end())
        PlaceFrom(static_cast<int>(found - cells.begin()));
}
