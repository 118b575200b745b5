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
    element->Height = _height;
    const auto sprite = element->Sprite;
    // At its own proportions: its natural size, scaled to the strip's height.
    sprite->MakePixelPerfect();
    const int natural = std::max(sprite->Height(), 1);
    sprite->SetDimensions(sprite->Width() * _height / natural, _height);

    const auto transform = element->GetTransform();
    const int halfWidth = sprite->Width() / 2;
    const auto& cells = CollectionView->ChildList();
    const auto previous = indexPath.Index > 0 && indexPath.Index - 1 < static_cast<int>(cells.size())
                              ? cells[static_cast<std::size_t>(indexPath.Index - 1)]
                              : nullptr;
    const auto before = previous ? previous->GetComponent<ElementView>() : nullptr;
    if (!before) {
        transform->SetLocalPosition({static_cast<float>(halfWidth), 0, 0});
        return;
    }
    const Vector3 from = before->GetTransform()->LocalPosition();
    const int previousHalf = before->Sprite->Width() / 2;
    transform->SetLocalPosition({from.X + static_cast<float>(_padding + halfWidth + previousHalf), 0, 0});
}
