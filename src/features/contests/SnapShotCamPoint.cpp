/*
 * Keeps an orthographic camera framed on a model and saves its view as a PNG. Each frame UpdateNow
 * measures a newly set model, moves the point to the centre of the box and sizes the camera, and
 * then the optional editor shapes are drawn from the same `_bounds` and `diagonal`. A picture is
 * taken by a routine that moves the model to the picture layer, waits, writes the file and puts
 * the layer back. UpdateValue and ApplyJson carry the pose between the transforms and the plain
 * fields.
 */
#include "features/contests/SnapShotCamPoint.h"

#include "engine/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/Log.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"

#include <cmath>

namespace {

/// Long enough for the camera to have drawn the model on its new layer.
constexpr float LayerSettleSeconds = 0.1f;

}

void SnapShotCamPoint::OnCreate()
{
    // A texture given by the scene is left as it is. `_ownTexture` marks the one made here, so
    // that OnDestroy frees that one and not the scene's. `PictureSize` is read only at this
    // moment; changing it later does not resize the texture.
    if (!RT && SnapShotCamera) {
        RT = _ownTexture = NewThing<RenderTexture>(PictureSize, PictureSize, 24, RenderTextureFormat::ARGB32);
        SnapShotCamera->TargetTexture = RT;
    }
}

void SnapShotCamPoint::OnDestroy()
{
    if (_ownTexture)
        Destroy(_ownTexture);
    for (auto* shape : {&BoundsShape, &DiagonalShape, &PointShape})
        if (*shape)
            Destroy(*shape);
}

namespace {

/// A see-through shape of the editor's drawing, made once; shown only while it is asked for.
void Shape(Handle<SceneObject>& shape, const char* name, const char* mesh, Color colour, bool shown)
{
    // Nothing is created for a shape that has never been asked for. Once made, a shape is hidden
    // and shown again rather than rebuilt.
    if (!shape && !shown)
        return;
    if (!shape) {
        shape = SceneObject::Create(name);
        shape->SetLayerRecursively(Layers::Find("Default"));
        shape->AddComponent<MeshFilter>()->SharedMesh = Resources::Require<Mesh>(mesh);
        const auto renderer = shape->AddComponent<MeshRenderer>();
        renderer->SharedMaterials = {NewThing<Material>("Transparent/Diffuse")};
        renderer->SharedMaterial()->SetMainColor(colour);
    }
    if (shape->IsActiveSelf() != shown)
        shape->SetActive(shown);
}

}

void SnapShotCamPoint::DrawEditorShapes()
{
    Shape(BoundsShape, "SnapShotCamPoint Bounds", "shapes/Cube", Color{0.18f, 0.7f, 0.65f, 0.15f}, DrawBounds);
    Shape(DiagonalShape, "SnapShotCamPoint Diagonal", "shapes/Cube", Color{0.18f, 0.7f, 0.65f, 0.9f}, DrawBounds);
    Shape(PointShape, "SnapShotCamPoint Point", "shapes/Sphere", Color{0.9f, 0.32f, 0.5f, 0.6f}, DrawCameraPoint);
    // Shape has just created both objects if they were missing, so the handles can be used without
    // a test.
    if (DrawBounds) {
        BoundsShape->GetTransform()->SetLocalPose(_bounds.Center, Quaternion::Identity, _bounds.Size());
        const Vector3 span = _bounds.Max() - _bounds.Min();
        const float length = span.Magnitude();
        // An empty box has no direction, and dividing by its zero length would give invalid
        // numbers, so the line then points along Z.
        const Vector3 direction = length > 0 ? span / length : Vector3(0, 0, 1);
        constexpr float Thickness = 0.02f;
        // A cube is stretched about its middle, so it is placed half a diagonal from the lowest
        // corner. For a box of 3 by 4 by 12 the diagonal is 13 and the cube's middle lies 6.5
        // along it, at the centre of the box.
        DiagonalShape->GetTransform()->SetLocalPose(_bounds.Min() + direction * (diagonal * 0.5f),
                                                    Quaternion::LookRotation(direction),
                                                    Vector3(Thickness, Thickness, diagonal));
    }
    if (DrawCameraPoint) {
        constexpr float Radius = 0.4f;
        PointShape->GetTransform()->SetLocalPose(GetTransform()->LocalPosition(), Quaternion::Identity,
                                                 Vector3(2 * Radius, 2 * Radius, 2 * Radius));
    }
}

void SnapShotCamPoint::OnFrame()
{
    // The framing comes first, so the shapes show this frame's bounds and not those of the last.
    UpdateNow();
    DrawEditorShapes();
}

void SnapShotCamPoint::UpdateNow(const Handle<Transform>& model)
{
    if (model)
        Model = model;
    // Forgetting the measured model makes the comparison below see a change, which is what
    // triggers the new measurement.
    if (ReCal) {
        _Model = {};
        ReCal = false;
    }
    // Measuring walks the whole model, so it happens on a change of model and not on each frame. A
    // model that moves or grows keeps its old box until `ReCal` is set.
    if (Model && Model != _Model) {
        _Model = Model;
        CalculateRenderBounds();
    }
    if (!KeepLookAt || !SnapShotCamera)
        return;
    if (_Model) {
        const Vector3 size = _bounds.Size();
        diagonal = std::sqrt(size.X * size.X + size.Y * size.Y + size.Z * size.Z);
        GetTransform()->SetLocalPosition(_bounds.Center);
        // Half the diagonal is the radius of the sphere around the box, so the size does not
        // depend on the angle from which the camera looks. A box of 3 by 4 by 12 gives 6.5.
        SnapShotCamera->OrthographicSize = diagonal * 0.5f;
    }
    SnapShotCamera->GetTransform()->LookAt(GetTransform()->Position());
}

void SnapShotCamPoint::CalculateRenderBounds()
{
    _bounds = {};
    if (!_Model)
        return;
    // The first box replaces the empty one instead of being united with it; otherwise the origin
    // would always be part of the result, and a model lying between 4 and 6 on an axis would
    // measure from 0 to 6.
    bool first = true;
    for (const auto& renderer : _Model->GetComponentsInChildren<Renderer>(true)) {
        const Bounds box = renderer->WorldBounds();
        if (first)
            _bounds = box;
        else
            _bounds.Encapsulate(box);
        first = false;
    }
}

void SnapShotCamPoint::GetPicture()
{
    // The time goes down to seconds, so two pictures of one model within the same second get the
    // same name.
    const std::string time = Clock::Now().ToString("yyyyMMddHHmmss");
    GetPicture(Model ? fmt::format("{}_{}", Model->GetObject()->Name(), time) : time);
}

void SnapShotCamPoint::GetPicture(const std::string& fileName)
{
    StartRoutine(TakePicture(fileName));
}

std::string SnapShotCamPoint::PicturePath(const std::string& fileName)
{
    return Path::Join(Application::Settings().DataFolder, fmt::format("{}/{}.png", PictureFolder, fileName));
}

// The name is taken by value because the routine goes on after its caller has returned, when a
// reference could dangle.
Routine SnapShotCamPoint::TakePicture(std::string fileName)
{
    if (!Model) {
        WritePicture(fileName);
        co_return;
    }
    const Handle<SceneObject> model = Model->GetObject();
    // Only the root's layer is remembered and later given to the whole tree, so a model whose
    // parts share one layer comes back unchanged.
    const int layer = model->Layer();
    model->SetLayerRecursively(Layers::Define(PictureLayer));
    co_yield WaitSeconds{LayerSettleSeconds};
    // The error is caught here so that the layer is put back even when the picture fails.
    try {
        WritePicture(fileName);
    } catch (const std::exception& error) {
        Log::Error("The picture {} could not be written: {}", fileName, error.what());
    }
    // The model may have been destroyed during the wait.
    if (model)
        model->SetLayerRecursively(layer);
}

void SnapShotCamPoint::WritePicture(const std::string& fileName)
{
    if (!RT)
        throw StateError("The snapshot camera has no render texture");
    // ReadPixels reads from the active target, so `RT` must stay active until the pixels are
    // copied. The camera draws just before that, so the picture shows the present state and not an
    // earlier frame.
    const ActiveTargetScope target(RT);
    if (SnapShotCamera)
        SnapShotCamera->Render();
    const Image picture = Graphics::ReadPixels({0, 0, float(RT->Width()), float(RT->Height())});
    const std::string path = PicturePath(fileName);
    Directory::Create(Path::DirectoryName(path));
    File::WriteAllBytes(path, picture.EncodePng());
    Log::Info("Snapshot written to {}", path);
}

void SnapShotCamPoint::UpdateValue()
{
    PointRotation = GetTransform()->LocalRotation().EulerAngles();
    // The position is local to the point, so it keeps its meaning when the point moves to another
    // model.
    if (SnapShotCamera)
        CameraPosition = SnapShotCamera->GetTransform()->LocalPosition();
}

void SnapShotCamPoint::ApplyJson(const std::string& json)
{
    TypedJson::Populate(Instance::Of(*this), Json::Parse(json));
    // Both values are applied even if the text names neither; a field it leaves out keeps its
    // value from before.
    GetTransform()->SetLocalEulerAngles(PointRotation);
    if (SnapShotCamera)
        SnapShotCamera->GetTransform()->SetLocalPosition(CameraPosition);
}

DESCRIBE(SnapShotCamPoint)
{
    Base<Component>();
    FIELDS(ReCal, KeepLookAt, DrawCameraPoint, DrawBounds, PointRotation, CameraPosition, Model, SnapShotCamera, RT,
           PictureSize);
    // These three may be empty, which is why the methods above test them before use.
    Mark(OptionalReferences{{"Model", "SnapShotCamera", "RT"}});
}
