/*
 * Switches the shop between its preview and its working parts, and sizes the path graph to the
 * floor when the working parts come on. It also finds objects in a hierarchy by part of their
 * name.
 */
#include "world/shop/ShopController.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/grids/RectGrid.h"
#include "kits/paths/PathFinder.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "world/camera/CameraController.h"
#include "world/shop/BoutiqueIndexer.h"

namespace {

/// The path graph reaches this far in front of the floor, where shoppers come and go.
constexpr float FrontDepth = 3;

}

// Both containers start hidden; one of the two Enable methods then shows its own and hides the
// other.
void ShopController::OnCreate()
{
    if (PreviewContainer)
        PreviewContainer->SetActive(false);
    if (ShopComponentContainer)
        ShopComponentContainer->SetActive(false);
}

void ShopController::EnablePreviewShop()
{
    if (ShopComponentContainer)
        ShopComponentContainer->SetActive(false);
    if (PreviewContainer)
        PreviewContainer->SetActive(true);
    if (const auto camera = Vessa::Simulation::CameraController::Instance(); camera && ExpandArea)
        camera->FlyTo(ExpandArea->GetTransform()->Position(), true);
}

void ShopController::EnableShopComponent()
{
    if (ShopComponentContainer)
        ShopComponentContainer->SetActive(true);
    if (PreviewContainer)
        PreviewContainer->SetActive(false);
    // Comes after the switch, so the scan runs with the shop's parts already active.
    UpdateGrid(NodeSize);
}

void ShopController::UpdateGrid(float nodeSize)
{
    // Zero or a negative size means the component's own NodeSize.
    if (nodeSize <= 0)
        nodeSize = NodeSize;
    const auto grid = GetComponentInChildren<RectGrid>();
    const auto finder = GetComponentInChildren<PathFinder>();
    if (!grid || !finder)
        return;
    const float width = grid->RenderTo.X - grid->RenderFrom.X;
    const float depth = grid->RenderTo.Z - grid->RenderFrom.Z + FrontDepth;
    // A floor from 0 to 10 on X and 0 to 8 on Z gives width 10 and depth 11. The centre is then at
    // Z 2.5 and the graph spans -3 to 8; nodes of 0.5 make it 20 by 22.
    finder->Center = {width / 2, 0, depth / 2 - FrontDepth};
    finder->NodeSize = nodeSize;
    finder->Width = Truncate(width / nodeSize);
    finder->Depth = Truncate(depth / nodeSize);
    finder->Scan();
}

Vector3 ShopController::GetGridCenter(const RectGrid& grid)
{
    const Vector3 from = grid.RenderFrom;
    const Vector3 to = grid.RenderTo;
    return {(to.X - from.X) / 2, (to.Y - from.Y) / 2, (to.Z - from.Z + 3) / 2};
}

// Tests the object itself, then goes depth-first through its children, so the first match in
// hierarchy order wins. Case is ignored and part of a name is enough: "sofa" finds "Sofa_01". Null
// means no match.
Handle<SceneObject> ShopController::GetStagepiece(const Handle<SceneObject>& go, std::string_view name)
{
    if (!go)
        return nullptr;
    if (Strings::ContainsIgnoreCase(go->Name(), name))
        return go;
    for (const Handle<Transform>& child : go->TransformReference().Children())
        if (const auto found = child ? GetStagepiece(child->GetObject(), name) : nullptr)
            return found;
    return nullptr;
}

DESCRIBE(ShopController)
{
    Base<Component>();
    FIELDS(NodeSize, ShopComponentContainer, PreviewContainer, ExpandArea, WallContainer, BoutiqueIndexer,
           PreviewColorFrom, PreviewColorTo, WallSectionArray, WallIntersectList, WallIntersectReplacement);
}
