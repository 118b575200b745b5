#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

class BoutiqueIndexer;
class RectGrid;
class Wall;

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
    /// Kept with the template for its editors; the game does not read them.
    Color PreviewColorFrom;
    Color PreviewColorTo;
    std::vector<Handle<SceneObject>> WallSectionArray;
    std::vector<Handle<SceneObject>> WallIntersectList;
    Handle<Wall> WallIntersectReplacement;

    void EnablePreviewShop();
    void EnableShopComponent();
    /// Fits the path graph to the floor and the three units in front of it.
    void UpdateGrid(float nodeSize = 0);
    /// Half the grid's rendered range, with the three units in front of the floor.
    static Vector3 GetGridCenter(const RectGrid& grid);
    /// The first object, `go` itself and then its descendants depth first, inactive ones too, whose name holds
    /// `name` in any case; none when no name does.
    static Handle<SceneObject> GetStagepiece(const Handle<SceneObject>& go, std::string_view name);

private:
    void OnCreate() override;
};
