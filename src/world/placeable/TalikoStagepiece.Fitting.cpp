/*
 * Fits colliders, standing spots and flat meshes to a piece's size. Colliders are children of
 * Root, found by name and sized from _rendererBounds, which GetCollider measures anew when it
 * makes one. Spots exist twice, as marks in _generatedSpots and as "Spot_" objects listed in
 * _spotList: FillGeneratedSpots reads the objects into the grid, and CreateSpots replaces the
 * objects from the grid. The bounds must therefore be measured before the grid is filled, and the
 * grid filled before spots are created. CreateMesh stands apart and builds the sheets of rugs and
 * wall stickers.
 */
#include "world/placeable/TalikoStagepiece.h"
#include "assets/vorn/VornRootComponent.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Numbers.h"

namespace {

// Depth first, each parent before its children, with the root itself at the front.
std::vector<Handle<Transform>> Below(const Handle<Transform>& root)
{
    std::vector<Handle<Transform>> all;
    // A std::function, because the walk has to call itself by name.
    const std::function<void(const Handle<Transform>&)> walk = [&](const Handle<Transform>& transform) {
        all.push_back(transform);
        for (const Handle<Transform>& child : transform->Children())
            walk(child);
    };
    walk(root);
    return all;
}

int LayerNamed(const std::string& name)
{
    const int layer = Layers::Find(name);
    return layer >= 0 ? layer : Layers::Define(name);
}

}

// A small overhang of up to about a fifth of a cell is dropped: 1.15 gives 1, while 1.6 gives 2. A
// size of 0.1 rounds down to 0 and is raised to 1, so a piece takes up at least one cell each way.
int TalikoStagepiece::CellCount(float size)
{
    const float fraction = size - std::floor(size);
    return std::max(1, fraction * 100 > 20 ? RoundAway(size) : RoundDown(size));
}

// The first collider of that name decides, and one that exists is returned without being measured
// or fitted again. `created` is written only when a collider is made, so the caller sets it to
// false beforehand.
Handle<BoxCollider> TalikoStagepiece::GetCollider(const std::string& name, bool createIfNull, const std::string& layer,
                                                  ColliderAdjustType type, bool* created)
{
    for (const Handle<Collider>& collider : Root->GetComponentsInChildren<Collider>(true))
        if (collider->GetObject()->Name() == name)
            return collider->GetObject()->GetComponent<BoxCollider>();
    if (!createIfNull)
        return {};
    // Has to come before AdjustCollider, which reads these bounds.
    CalculateRenderBounds();
    const Handle<SceneObject> holder = SceneObject::Create(name, Root->GetTransform());
    // With no offset, turn or scale of its own, the holder shares Root's space, and the box's
    // centre and size count from Root.
    holder->GetTransform()->ResetLocalPose();
    holder->SetLayer(LayerNamed(layer));
    const Handle<BoxCollider> collider = holder->AddComponent<BoxCollider>();
    AdjustCollider(collider, type);
    if (created)
        *created = true;
    return collider;
}

Handle<BoxCollider> TalikoStagepiece::GetTouchCollider(bool createIfNull)
{
    // One found is returned as it is; only one made here is kept as the piece's touch collider.
    bool created = false;
    const Handle<BoxCollider> collider =
        GetCollider("Touch", createIfNull, "Default", ColliderAdjustType::FIT_TO_GRID, &created);
    if (created)
        TouchCollider = collider;
    return collider;
}

Handle<BoxCollider> TalikoStagepiece::GetPathFindingCollider(bool createIfNull)
{
    return GetCollider("Collider", createIfNull, "Obstacle", ColliderAdjustType::FIT_TO_MODEL);
}

void TalikoStagepiece::AdjustCollider(const Handle<BoxCollider>& collider, ColliderAdjustType type) const
{
    const Bounds& bounds = _rendererBounds;
    switch (type) {
    case ColliderAdjustType::FIT_TO_MODEL:
        collider->IsTrigger = true;
        // The height is the top of the bounds, not their size, so that the box reaches down to the
        // floor: a model from 0.2 to 1.0 gets a box 1.0 high, centred at 0.5.
        collider->Size = {bounds.Size().X, bounds.Max().Y, bounds.Size().Z};
        collider->Center = {bounds.Center.X, collider->Size.Y * 0.5f, bounds.Center.Z};
        break;
    case ColliderAdjustType::FIT_TO_MODEL_TIGHT:
        // Scales and moves the holder instead of the box. The box's own size, centre and trigger
        // flag stay as they were and count on top of that.
        collider->GetTransform()->SetLocalScale(bounds.Size());
        collider->GetTransform()->SetLocalPosition(bounds.Center);
        break;
    case ColliderAdjustType::FIT_TO_GRID:
        collider->IsTrigger = false;
        // Whole cells, one unit high and centred on Root instead of on the model.
        collider->Size = {float(CellCount(bounds.Size().X)), 1, float(CellCount(bounds.Size().Z))};
        collider->Center = {0, 0.5f, 0};
        break;
    }
}

// The same three fits as AdjustCollider, put into the object's scale and position, so they hold
// for a shape one unit in size around its own origin.
void TalikoStagepiece::AdjustSize(const Handle<SceneObject>& object, ColliderAdjustType type) const
{
    const Bounds& bounds = _rendererBounds;
    const Handle<Transform> transform = object->GetTransform();
    switch (type) {
    case ColliderAdjustType::FIT_TO_MODEL: {
        const Vector3 scale{bounds.Size().X, bounds.Max().Y, bounds.Size().Z};
        transform->SetLocalScale(scale);
        transform->SetLocalPosition({bounds.Center.X, scale.Y * 0.5f, bounds.Center.Z});
        break;
    }
    case ColliderAdjustType::FIT_TO_MODEL_TIGHT:
        transform->SetLocalScale(bounds.Size());
        transform->SetLocalPosition(bounds.Center);
        break;
    case ColliderAdjustType::FIT_TO_GRID:
        transform->SetLocalScale({float(CellCount(bounds.Size().X)), 1, float(CellCount(bounds.Size().Z))});
        transform->SetLocalPosition({0, 0.5f, 0});
        break;
    }
}

// Makes no collider: without one, nothing happens. The fit uses the bounds as last measured.
void TalikoStagepiece::SetTouchCollider(ColliderAdjustType type)
{
    if (const Handle<BoxCollider> collider = GetTouchCollider(false))
        AdjustCollider(collider, type);
}

void TalikoStagepiece::SetTPathFindingCollider(ColliderAdjustType type)
{
    if (const Handle<BoxCollider> collider = GetPathFindingCollider(false))
        AdjustCollider(collider, type);
}

std::vector<Handle<Transform>> TalikoStagepiece::GetSpots()
{
    CheckAndFillGeneratedSpots();
    return _spotList;
}

// Two more cells each way put a ring around the piece: a footprint of 2 by 1 gets 4 columns and 3
// rows. A grid that already has this size is kept with its marks, and the empty result then means
// "unchanged", not "no spots".
std::vector<std::vector<bool>> TalikoStagepiece::CheckAndFillGeneratedSpots()
{
    const int rows = CellCount(_rendererBounds.Size().Z) + 2, columns = CellCount(_rendererBounds.Size().X) + 2;
    if (int(_generatedSpots.size()) == rows && !_generatedSpots.empty() && int(_generatedSpots[0].size()) == columns)
        return {};
    return FillGeneratedSpots(rows, columns);
}

std::vector<std::vector<bool>> TalikoStagepiece::FillGeneratedSpots(int sizeZ, int sizeX)
{
    _generatedSpots.assign(sizeZ, std::vector<bool>(sizeX, false));
    _spotList.clear();
    // The search covers the whole tree, but the positions read below are local to each spot's own
    // parent.
    for (const Handle<Transform>& transform : Below(Root->GetTransform()))
        if (transform->Name().starts_with("Spot_"))
            _spotList.push_back(transform);
    for (const Handle<Transform>& spot : _spotList) {
        const Vector3 at = spot->LocalPosition();
        // Turns a position into a cell. With 3 rows, a Z of -1 gives row 0; with 4 columns, an X
        // of 1.5 gives column 0, as columns run against X. A spot outside the grid is clamped to
        // its edge, and two that meet in one cell become a single spot once CreateSpots has run.
        const int row = std::clamp(RoundToEven(at.Z + (sizeZ - 1) / 2.0f), 0, sizeZ - 1);
        const int column = std::clamp(RoundToEven((sizeX - 1) - ((sizeX - 1) / 2.0f + at.X)), 0, sizeX - 1);
        _generatedSpots[row][column] = true;
    }
    return _generatedSpots;
}

// The first index picks the row, which lies along Z, and the second the column. One outside the
// grid throws, as does any index before the grid is filled. All spots are made anew, so transforms
// taken from GetSpots earlier are destroyed.
void TalikoStagepiece::UpdateSpot(int indexX, int indexZ, bool enable)
{
    _generatedSpots.at(indexX).at(indexZ) = enable;
    CreateSpots();
}

void TalikoStagepiece::CreateSpots()
{
    // The list is emptied before the objects go, and entries whose object is already gone are
    // skipped.
    for (const Handle<Transform>& spot : std::exchange(_spotList, {}))
        if (spot)
            DestroyNow(spot->GetObject());
    const int rows = int(_generatedSpots.size());
    // Numbers follow the marked cells row by row, so turning one cell on or off can rename the
    // spots after it.
    int counter = 1;
    for (int row = 0; row < rows; ++row) {
        const int columns = int(_generatedSpots[row].size());
        for (int column = 0; column < columns; ++column) {
            if (!_generatedSpots[row][column])
                continue;
            // The inverse of the mapping in FillGeneratedSpots: of 4 columns and 3 rows, column 0
            // of row 0 lies at X 1.5 and Z -1. The two have to change together, or spots would
            // wander each time they are read and rebuilt.
            const Vector3 at{(columns - 1 - column) - (columns - 1) / 2.0f, 0, row - (rows - 1) / 2.0f};
            const Handle<SceneObject> spot =
                SceneObject::Create(fmt::format("Spot_{:02}", counter++), Root->GetTransform());
            const bool edgeRow = row == 0 || row == rows - 1, edgeColumn = column == 0 || column == columns - 1;
            // Spots on the ring look inward, and those at its corners diagonally: the one at X 1.5
            // and Z -1 faces (-1, 0, 1). A filled grid has at least three cells each way, so an
            // edge never lies at 0 and the sign is never lost.
            const Vector3 facing = edgeRow || edgeColumn
                                       ? Vector3{edgeColumn ? -Math::Sign(at.X) : 0, 0, edgeRow ? -Math::Sign(at.Z) : 0}
                                       : -Root->GetTransform()->Forward();
            spot->GetTransform()->SetLocalPose(at, Quaternion::LookRotation(facing, Vector3::Up), Vector3::One);
            _spotList.push_back(spot->GetTransform());
        }
    }
}

// Only rugs and wall stickers get vertices; for another tag the mesh that goes onto the filter is
// empty. The shader is set on every material of the Vorn root, where there is one.
Handle<Mesh> TalikoStagepiece::CreateMesh(float sizeX, float sizeZ)
{
    const Handle<Mesh> mesh = NewThing<Mesh>();
    const auto setShader = [&](const Shader* shader) {
        if (VornRootComponent)
            for (const Handle<Material>& material : VornRootComponent->Materials)
                if (material)
                    material->SetShader(shader);
    };
    if (Tag() == TalikoStagepieceTag::rug) {
        ResizeMeshForRug(mesh, sizeX, sizeZ);
        // The sheet is built around its middle, so Root moves by half the size: a rug of 2 by 3
        // moves by 1 and 1.5, to begin at its parent's origin instead of straddling it.
        Root->GetTransform()->SetLocalPosition({sizeX / 2, 0.001f, sizeZ / 2});
        Positioner->GetTransform()->SetLocalPosition(Positioner->GetTransform()->LocalPosition() +
                                                     Vector3{0, 0.03f, 0});
        setShader(RugShader());
    } else if (Tag() == TalikoStagepieceTag::wallstickers) {
        ResizeMeshForWallSticker(mesh, sizeX, sizeZ);
        Root->GetTransform()->SetLocalPosition({sizeX / 2, 0, 0});
        setShader(WallStickerShader());
    }
    // Only the first filter found takes the new mesh.
    if (const Handle<MeshFilter> filter = Root->GetComponentInChildren<MeshFilter>(true))
        filter->SharedMesh = mesh;
    _tempMeshes.push_back(mesh);
    return mesh;
}

void TalikoStagepiece::ResizeMeshForRug(const Handle<Mesh>& mesh, float sizeX, float sizeZ)
{
    MeshData& data = mesh->Edit();
    const float x = sizeX / 2, z = sizeZ / 2;
    data.Positions = {{-x, 0, -z}, {x, 0, -z}, {-x, 0, z}, {x, 0, z}};
    data.Uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    data.Normals.assign(4, Vector3::Up);
    // Both triangles wind the same way, so that they face up like the normals.
    data.SubMeshes = {{0, 2, 1, 2, 3, 1}};
}

void TalikoStagepiece::ResizeMeshForWallSticker(const Handle<Mesh>& mesh, float width, float height)
{
    MeshData& data = mesh->Edit();
    const float x = width / 2, z = -0.485f;
    // Centred across the width, but standing on Y 0 instead of around it, which is why CreateMesh
    // shifts Root along X alone.
    const std::vector<Vector3> corners = {{-x, 0, z}, {x, 0, z}, {-x, height, z}, {x, height, z}};
    const std::vector<Vector2> uv = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
    data.Positions = corners;
    // The four corners come twice because a vertex holds a single normal and the two sides need
    // opposite ones.
    data.Positions.insert(data.Positions.end(), corners.begin(), corners.end());
    data.Uv = uv;
    data.Uv.insert(data.Uv.end(), uv.begin(), uv.end());
    data.Normals = {Vector3::Forward, Vector3::Forward, Vector3::Forward, Vector3::Forward,
                    Vector3::Back,    Vector3::Back,    Vector3::Back,    Vector3::Back};
    // The last two triangles use the second set of corners, wound the other way round, so the
    // sheet shows from both sides even where back faces are culled.
    data.SubMeshes = {{0, 2, 1, 2, 3, 1, 4, 5, 6, 6, 5, 7}};
}
