#include "ui/framework/bindings/DynamicWidthCollectionViewSource.h"

#include "features/settings/ElementView.h"
#include "kits/widgets/Sprite.h"

using Assets::Project::Views::UI::ElementView;

DynamicWidthCollectionViewSource::DynamicWidthCollectionViewSource(Handle<ViewKit::UICollectionView> collectionView,
                                                                   int height, int padding)
    : BnxCollectionViewSource(std::move(collectionView)), _height(height), _padding(padding)
{
}

void DynamicWidthCollectionViewSource::WillDisplayCell(const Cell& cell, IndexPath indexPath)
{
    const auto element = cell->GetComponent<ElementView>();
    if (!element)
        return;
    element->Height = _height;

    const auto sprite = element->Sprite;
    sprite->Area().SetAspect(Ui::AspectSource::Free, 1);
    sprite->MakePixelPerfect();
    if (const Vector2 natural = sprite->Area().Size(); natural.Y > 0)
        sprite->Area().SetAspect(Ui::AspectSource::ByHeight, natural.X / natural.Y);
    sprite->SetHeight(_height);
    sprite->UpdateNow();

    Vector3 position = Vector3::Right * static_cast<float>(sprite->Width() / 2);
    if (const auto previous = CollectionView->CellForItem({indexPath.Index - 1})) {
        const int step = _padding + previous->GetComponent<ElementView>()->Sprite->Width() / 2;
        position += previous->GetTransform()->LocalPosition() + Vector3::Right * static_cast<float>(step);
    }
    cell->GetTransform()->SetLocalPosition(position);
}
