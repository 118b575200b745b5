#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/Component.h"

class Camera;
class RenderTexture;
class SceneObject;
class Transform;

/// Frames one model for an orthographic camera and writes what the camera draws to a PNG file. The point stands at
/// the centre of the model's render bounds; the camera, a child of the point, looks at it and is sized to the model.
/// The scene gives the camera its render texture and has it draw the layer "Dialog", to which the model moves while
/// it is photographed. Runs on the main thread.
class SnapShotCamPoint : public Component {
public:
    static constexpr auto PictureLayer = "Dialog";
    /// Under the data folder.
    static constexpr auto PictureFolder = "LocalData";

    /// Asks for the bounds to be measured again on the next frame.
    bool ReCal = false;
    bool KeepLookAt = true;
    bool DrawCameraPoint = false;
    bool DrawBounds = false;
    /// Euler angles, in degrees.
    Vector3 PointRotation;
    Vector3 CameraPosition;
    Handle<Transform> Model;
    /// The model whose bounds were measured last.
    Handle<Transform> _Model;
    Bounds _bounds;
    float diagonal = 0;
    Handle<Camera> SnapShotCamera;
    /// When the scene gives none, the point makes one of `PictureSize` pixels square for its camera.
    Handle<RenderTexture> RT;
    int PictureSize = 512;

    /// Frames the model; one given replaces `Model` first.
    void UpdateNow(const Handle<Transform>& model = {});
    /// The render bounds of the model and all below it, united; the empty box at the origin when nothing draws.
    void CalculateRenderBounds();
    /// Named after the model and the local time, "Sofa_20240305140709", or the time alone without a model.
    void GetPicture();
    void GetPicture(const std::string& fileName);
    /// Where a picture of that name is written.
    static std::string PicturePath(const std::string& fileName);
    /// Keeps the point's rotation and the camera's position as they now are.
    void UpdateValue();
    /// Overwrites the fields that the text names, then turns the point and places the camera by them.
    void ApplyJson(const std::string& json);
    /// The editor's drawing, which a developer scene shows: with `DrawBounds` a box at the bounds and a line of
    /// `diagonal` from their lowest corner towards the highest, with `DrawCameraPoint` a ball of radius 0.4 at the
    /// point. They stand on the layer "Default", which the point's camera never draws.
    Handle<SceneObject> BoundsShape, DiagonalShape, PointShape;
    void DrawEditorShapes();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    Routine TakePicture(std::string fileName);
    void WritePicture(const std::string& fileName);

    Handle<RenderTexture> _ownTexture;
};
