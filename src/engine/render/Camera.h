#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

class DrawList;
class Shader;
class TileKeys;

enum class CameraClearFlags {
    /// A backdrop that fades from `BackgroundColor` at the bottom to `SkyColor` at the top.
    Gradient = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};
DESCRIBE_ENUM(CameraClearFlags, Gradient, SolidColor, Depth, Nothing)

/// Looks along its object's +z. Enabled cameras draw in order of `Depth`. Screen points are pixels from the lower
/// left, viewport points run from 0 to 1, and the z of both is the distance in front of the camera.
class Camera : public Component {
public:
    float Depth = 0;
    LayerMask CullingMask = Layers::Everything;
    /// The part of the target that is drawn, from 0 to 1.
    Rect Viewport{0, 0, 1, 1};
    CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
    Color BackgroundColor = Color::Clear;
    Color SkyColor = Color::White;
    float NearClip = 0.3f;
    float FarClip = 1000;
    /// Vertical, in degrees.
    float FieldOfView = 60;
    /// The narrowest shape, width over height, whose width a perspective view keeps: on a narrower target, a window
    /// taller than this, the vertical field widens so that as much shows across as at this shape. 0 keeps the vertical
    /// field at every shape.
    float NarrowestAspect = 0;
    bool Orthographic = false;
    /// Half the height.
    float OrthographicSize = 5;
    /// A camera that draws only flat widgets is much cheaper without.
    bool Multisampling = true;
    /// None is the screen.
    Handle<RenderTexture> TargetTexture;

    /// The enabled cameras, in order of depth.
    static std::vector<Handle<Camera>> All();
    /// The first enabled camera tagged "MainCamera".
    static Handle<Camera> Main();

    /// Draws now, enabled or not.
    void Render();
    /// Gathers what Render would draw now, as Render does, and tells it in one number: the same whenever the
    /// pixels it leaves would be, but for one chance in 2^64. None when that depends on what its target held before.
    std::optional<std::uint64_t> DrawingKey();
    /// While on, each camera keeps what DrawingKey gathers, and Render draws that instead of gathering again: for a
    /// frame drawn right after its key was taken, with nothing changed between. Switching it on forgets what was kept.
    static void KeepGathered(bool on);
    /// Whether a camera that clears to the gradient of its sky draws it only above the rows that a floor among what
    /// stands still covers from side to side (on at first): the floor, or what stands nearer, takes each of their
    /// pixels, so the picture is the same either way.
    static void CutSkyUnderFloors(bool on);
    /// Whether a camera leaves out of what stands still the runs of its triangles that a still floor hides from the
    /// eye (on at first): the floor takes each of their pixels, so the picture is the same either way.
    static void LeaveOutWhatFloorsHide(bool on);
    /// For the cameras on the screen that draw last over the picture, in order, while what keys gather is kept: adds
    /// to the key of each square of the screen all that they are to draw there, from what their keys kept, or else
    /// gathered now and kept for them to draw. False when that cannot be known before they draw: each then gathers
    /// as it draws, as ever.
    static bool AddKeysOver(std::span<const Handle<Camera>> cameras, TileKeys& keys);
    /// Whether what its key or AddKeysOver kept for this frame draws nothing, so that Render would leave the target
    /// as it is; false when nothing is kept for it.
    bool KeptShowsNothing() const;
    /// Draws whatever has a "RenderType" with this shader, and nothing else. Null ends that.
    void SetReplacementShader(const Shader* shader) { _replacement = shader; }
    const Shader* ReplacementShader() const { return _replacement; }

    Rect PixelRect() const;
    int PixelWidth() const { return int(PixelRect().Width); }
    int PixelHeight() const { return int(PixelRect().Height); }
    float Aspect() const;
    /// The vertical field that the view shows: FieldOfView, widened on a target narrower than NarrowestAspect.
    float ShownFieldOfView() const;
    /// None follows the viewport again.
    void SetAspect(std::optional<float> aspect) { _aspect = aspect; }

    /// Into a space that looks along -z. The object's scale plays no part.
    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4& projection) { _projection = projection; }
    void ResetProjectionMatrix() { _projection.reset(); }

    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ViewportToScreenPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    Vector3 WorldToScreenPoint(Vector3 point) const { return ViewportToScreenPoint(WorldToViewportPoint(point)); }
    Vector3 ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }
    /// From the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const
    {
        return ViewportPointToRay(ScreenToViewportPoint(Vector3::From(point)).XY());
    }

    /// For the renderer: All() without the copy.
    static const std::vector<Camera*>& Enabled();
    /// Whether its clearing hides all that was drawn before.
    bool CoversTarget() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Render(DrawList& list);
    bool ShowsNothing(const DrawList& list) const;
    std::uint64_t KeyOf(DrawList& list) const;

    const Shader* _replacement = nullptr;
    std::optional<float> _aspect;
    std::optional<Matrix4> _projection;
};
