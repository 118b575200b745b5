#pragma once

#include "devtools/testers/DevTester.h"
#include "engine/math/Bounds.h"

class Camera;
class Material;
class RenderTexture;
class Texture;
class Texture2D;
class LineRenderer;

/// Composites its layers through the scene's tattoo renderer and keeps the result; re-renders the materials of the
/// shown character.
class LayeredRendererTester : public DevTester {
public:
    LayeredRendererTester() : DevTester("LayeredRendererTester") {}

    /// Empty slots are passed over.
    std::vector<Handle<Texture>> TextureLayers;
    Handle<Texture2D> Result;
    bool PingPongMode = false;

    void TestTattoRendering() { TestLayeredRendering(PingPongMode, true); }
    void TestLayeredRendering(bool pingPong, bool timingLog);
    void RefreshAvatarMaterials();
};

/// Drives the scene's compositor through its camera passes and test blits: with its own camera and a quad that shows
/// the preview material, it draws a base and a layer over it, hands the result to a target, and reads blits back.
class CompositorCameraTester : public DevTester {
public:
    CompositorCameraTester() : DevTester("CompositorCameraTester") {}

    /// A camera that draws only when asked, and the quad it looks at.
    Handle<Camera> TheCamera;
    Handle<SceneObject> Shown;
    /// What shows the result.
    Handle<SceneObject> Target;
    Handle<Texture> BaseTexture;
    Handle<Texture> LayerTexture;

    void TestCameraPasses();
    void TestBlits();

private:
    void OnDestroy() override;

    /// A copy of the result for the target, which the next pass cannot take away.
    Handle<Texture2D> _kept;
};

/// Imports a package's animation into its object's animator, as the clip of the slot "Action".
class TestRuntimeTessimoAnimation : public DevTester {
public:
    TestRuntimeTessimoAnimation() : DevTester("TestRuntimeTessimoAnimation") {}

    std::string VornFileName;
    std::string ImportedName;

    void LoadAsAction();
    bool IsPlaying() const { return true; }
};

/// Turns the mesh of its object inside out: normals negated and each triangle turned.
class InvertObjectNormals : public DevTester {
public:
    InvertObjectNormals() : DevTester("InvertObjectNormals") {}

    void InvertSphere();
    void InvertSkinnedSphere();

protected:
    void OnFirstFrame() override;
    /// "ExpectInsideOut" and "ExpectAsMade" compare the mesh with what it was on the first frame.
    bool RunCommand(const std::string& command) override;

private:
    std::vector<Vector3> _normals;
    std::vector<int> _triangles;
};

/// Renders its camera once into its render texture and reads that back into a texture of its own.
class RenderTextureReader : public DevTester {
public:
    RenderTextureReader() : DevTester("RenderTextureReader") {}

    Handle<RenderTexture> RTTexture;
    Handle<Camera> TheCamera;
    Handle<Texture> TheBaseSkinTexture;
    Handle<Material> QuadMaterial;
    Handle<Texture2D> TheTexture;

    void ReadAndSave();
    Handle<Texture2D> GetTexture() const { return TheTexture; }
    /// For a run with nobody at the keys: a render texture for the camera and a material, where the scene has none.
    void MakeTargets();
};

/// Draws in yellow a wire box round each renderer of its object's package, and one round them all, while it is
/// enabled: the scene's stand-in for the editor's gizmos.
class ShowBoundingBox : public Component {
public:
    /// Each renderer's bounds, then those of all of them together; none without a package or renderer.
    std::vector<Bounds> Boxes() const;

protected:
    void OnLateFrame() override;
    void OnDisable() override;

private:
    std::vector<Handle<LineRenderer>> _lines;
};

/// Component types that a scene may hold; they do nothing of their own.
class CloseupAssetEditor : public Component {};
class NormalMapTester : public Component {};
