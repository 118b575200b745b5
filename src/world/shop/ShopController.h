#pragma once

#include "engine/scene/Component.h"

class BoutiqueIndexer;

/// The root of a boutique's template. It shows nothing until it is told to be the boutique or its preview.
class ShopController : public Component {
public:
    float NodeSize = 1;
    Handle<SceneObject> ShopComponentContainer;
    Handle<SceneObject> PreviewContainer;
    /// Where the camera flies for the preview.
    Handle<SceneObject> ExpandArea;
    Handle<SceneObject> WallContainer;
    Handle<::BoutiqueIndexer> BoutiqueIndexer;

    void EnablePreviewShop();
    void EnableShopComponent();
    /// Fits the path graph to the floor and the three units in front of it.
    void UpdateGrid(float nodeSize = 0);

private:
    void OnCreate() override;
};
