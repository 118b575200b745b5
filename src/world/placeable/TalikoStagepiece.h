#pragma once

#include "engine/math/Bounds.h"
#include "runtime/Handle.h"
#include "world/placeable/ExtraData.h"
#include "world/placeable/PathInfo.h"

#include <map>

class Animation;
class AnimationState;
class BoxCollider;
class Material;
class Mesh;
class MeshRenderer;
class SceneObject;
class Shader;
class Texture;
class Transform;
class VornRootComponent;

enum class ColliderAdjustType { FIT_TO_MODEL = 1, FIT_TO_MODEL_TIGHT = 2, FIT_TO_GRID = 3 };

/// One loaded model made into a placeable object: a model file, a saved placeable object ("tgo") or a picture, each
/// given the same three levels (root, container, positioner), unlit materials, clips that play and rewind, locator
/// markers, a tag, and the colliders, customer spots and flat meshes that fit it to the grid. A square of the grid is
/// one unit.
///
/// A plain class holding handles to what it built; `UnLoad` destroys the root. The hierarchy that a kind of file
/// needs is checked: a model file without a child, or a saved object whose first child has none, throws
/// `ArgumentError`.
class TalikoStagepiece {
public:
    enum class FileType { FBX, TGO, TGB, PNG, UNKNOWN };
    enum class State { UNCHANGE, CHANGED, EDITTING };

    static const std::vector<std::string>& TagList();
    static const std::vector<std::string>& CreateMeshTagList();
    static const Shader* DefaultShader();
    static const Shader* TransparentShader();
    static const Shader* TransparentCutoutShader();
    static const Shader* WallStickerShader();
    static const Shader* RugShader();

    /// Without a path the object is built as a picture.
    TalikoStagepiece(const Handle<SceneObject>& object, const PathInfo* info);

    PathInfo OrginalPathInfo;
    Handle<SceneObject> Root, Container, Positioner;
    std::vector<Handle<MeshRenderer>> MeshRendererAry;
    /// Ordered by name.
    std::vector<Handle<SceneObject>> LocatorList;
    std::vector<Handle<SceneObject>> LocatorPointList;
    FileType Type = FileType::UNKNOWN;
    Handle<BoxCollider> TouchCollider;
    std::vector<Handle<::Animation>> AnimationList;
    std::vector<std::pair<Handle<::Animation>, std::vector<std::string>>> AnimationNameList;
    Handle<::VornRootComponent> VornRootComponent;
    Handle<Material> DefaultMaterial;

    State GetState() const { return _state; }
    /// The object's own, found under the root, or else a new one.
    Handle<::ExtraData> ExtraData();
    TalikoStagepieceTag Tag();
    void SetTag(TalikoStagepieceTag tag);
    bool IsTransparentCutout();
    void SetIsTransparentCutout(bool cutout);
    std::string Name() const;
    /// Renames the root, the positioner and the container.
    void SetName(const std::string& name);
    /// A name that holds "Loc", in that case.
    static bool IsLocator(const Handle<Transform>& transform);
    bool HasAnimation() const { return !AnimationList.empty(); }
    void PlayAnimation();
    void ResetAnimation();
    /// Not on glass or on what has its own alpha.
    void SetTexture(const Handle<Texture>& texture);
    void DestroyLocatorPoints();
    void OnSaveFinish(bool /*succeed*/) {}
    void OnStateChanged(State /*state*/) {}
    void UnLoad();
    void InitVornRootComponent();
    const Shader* GetTextureShader(const std::string& textureName, bool forceUpdate);
    void RecreateTextureMaterial();
    /// Takes off the clips kept as data and the tag, which a fresh tag replaces on its next use.
    void RemoveUnnecessaryComponents();
    void CalculateRenderBounds();
    /// Relative to the root's position.
    Bounds GetRendererBounds();

    // Fitting to the grid.
    Handle<BoxCollider> GetTouchCollider(bool createIfNull);
    Handle<BoxCollider> GetPathFindingCollider(bool createIfNull);
    void AdjustCollider(const Handle<BoxCollider>& collider, ColliderAdjustType type) const;
    void AdjustSize(const Handle<SceneObject>& object, ColliderAdjustType type) const;
    void SetTouchCollider(ColliderAdjustType type);
    void SetTPathFindingCollider(ColliderAdjustType type);
    /// The spot markers; the grid of spots is rebuilt only when the cells of the bounds change.
    std::vector<Handle<Transform>> GetSpots();
    /// The grid that it built, or an empty one when the present one fits.
    std::vector<std::vector<bool>> CheckAndFillGeneratedSpots();
    std::vector<std::vector<bool>> FillGeneratedSpots(int sizeZ, int sizeX);
    /// Row `indexX`, column `indexZ`.
    void UpdateSpot(int indexX, int indexZ, bool enable);
    void CreateSpots();
    const std::vector<std::vector<bool>>& GeneratedSpots() const { return _generatedSpots; }
    Handle<Mesh> CreateMesh(float sizeX, float sizeZ);
    static void ResizeMeshForRug(const Handle<Mesh>& mesh, float sizeX, float sizeZ);
    static void ResizeMeshForWallSticker(const Handle<Mesh>& mesh, float width, float height);
    /// Cells along a size: a fraction above 0.2 rounds, halves away from zero; at least one.
    static int CellCount(float size);

private:
    Handle<BoxCollider> GetCollider(const std::string& name, bool createIfNull, const std::string& layer,
                                    ColliderAdjustType type, bool* created = nullptr);

    State _state = State::UNCHANGE;
    Handle<::ExtraData> _extraData;
    Bounds _rendererBounds;
    std::vector<Handle<Transform>> _spotList;
    std::vector<std::vector<bool>> _generatedSpots;
    std::vector<Handle<Mesh>> _tempMeshes;
};
