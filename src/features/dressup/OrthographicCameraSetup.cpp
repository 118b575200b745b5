#include "features/dressup/OrthographicCameraSetup.h"

#include "controller/GameController.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/tween/Ease.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <cmath>

namespace {

/// How far in front of the figure the camera stands; an orthographic view has no perspective to lose. It looks down a
/// little, as at a model on a runway, so that her shadow lies on the floor.
constexpr float Distance = 6;
constexpr Vector3 Eye{0, 0.7f, Distance};
/// Of a picture that is taken: it is saved, so it gets more than the live view.
constexpr int PictureSamples = 8;

}

Handle<RenderTexture> OrthographicCameraSetup::Picture()
{
    if (!_picture) {
        _picture = NewThing<RenderTexture>(PictureWidth, PictureHeight, 24, RenderTextureFormat::ARGB32, 4);
        if (Camera)
            Camera->TargetTexture = _picture;
    }
    return _picture;
}

void OrthographicCameraSetup::TurnOn()
{
    if (const auto game = GameController::Instance();
        game && game->OrthographicCameraSetup == Handle<OrthographicCameraSetup>(this))
        game->TurnOnOrthographicCamera();
    else
        GetObject()->SetActive(true);
}

void OrthographicCameraSetup::TurnOff()
{
    if (const auto game = GameController::Instance();
        game && game->OrthographicCameraSetup == Handle<OrthographicCameraSetup>(this))
        game->TurnOffOrthographicCamera();
    else
        GetObject()->SetActive(false);
}

bool OrthographicCameraSetup::HasFigure() const
{
    return CharacterRoot && CharacterRoot->ChildCount() > 0;
}

void OrthographicCameraSetup::SetZoom(int level, std::function<void()> done)
{
    // With nobody under the root there is nothing to frame, and nobody to tell.
    if (!HasFigure())
        return;
    Finish();
    _dialogFraming.reset();
    // A level that is none of the four frames the whole figure.
    _zoom = level >= WholeZoom && level < ZoomLevels ? level : WholeZoom;
    _pan = 0;
    StartGlide(std::move(done));
}

void OrthographicCameraSetup::SetPan(int zoomLevel, int panLevel, std::function<void()> done)
{
    if (zoomLevel != WaistZoom || !HasFigure())
        return;
    Finish();
    // A level that is none of the three stands her as the last one does, with the legs and shoes in sight.
    _pan = panLevel >= 0 && panLevel < PanLevels ? panLevel : PanLevels - 1;
    StartGlide(std::move(done));
}

void OrthographicCameraSetup::Finish()
{
    if (!_glide)
        return;
    auto done = std::move(_glide->Done);
    _glide.reset();
    Apply(Wanted());
    if (done)
        done();
}

void OrthographicCameraSetup::StartGlide(std::function<void()> done)
{
    _isHeld = false;
    _glide = Glide{Shown(), 0, std::move(done)};
}

void OrthographicCameraSetup::KillAnimations()
{
    _isHeld = true;
    _glide.reset();
}

void OrthographicCameraSetup::PlayDressupParticleSystem()
{
    if (DressupParticle)
        DressupParticle->Play();
}

void OrthographicCameraSetup::ResetCameraSettings()
{
    SetupDressupCamera();
    _zoom = WholeZoom;
    _pan = 0;
    _isHeld = false;
    _glide.reset();
    Apply(Wanted());
}

void OrthographicCameraSetup::ChangeToDialogMode()
{
    if (const auto main = Camera::Main(); main && main->Aspect() > 1.7f)
        dialogModeCameraPosX = 0.8f;
    if (!Camera)
        return;
    if (!_layoutDepth)
        _layoutDepth = Camera->Depth;
    Camera->Viewport = Rect{0, 0, 1, 1};
    Camera->Depth = 4;
    _glide.reset();
    // The speaker from the thighs up, with room above her head and for a raised arm, in the rig's own measures: its
    // whole figure's framing stands for a size of 1 at the origin. The picture stands at the window's left, so the
    // camera does not stand aside in it.
    _dialogFraming = Framing{WholeCentre + Vector3(0, DialogRise * WholeSize, 0), DialogSize * WholeSize};
    Apply(*_dialogFraming);
}

void OrthographicCameraSetup::ChangeToShareOutfitMode()
{
    if (!Camera)
        return;
    if (!_layoutDepth)
        _layoutDepth = Camera->Depth;
    Camera->Viewport = Rect{0.325f, 0.09f, 0.35f, 0.9f};
    Camera->Depth = 4;
}

void OrthographicCameraSetup::DoSnapshot()
{
    TakeSnapShotWith2Textures(256, 256, nullptr, nullptr);
}

void OrthographicCameraSetup::SetupDressupCamera(const Handle<Transform>&)
{
    _dialogFraming.reset();
    if (CharacterRoot)
        CharacterRoot->SetLocalScale(Vector3::One);
    if (!Camera)
        return;
    Camera->Viewport = Rect{0, 0, 1, 1};
    if (_layoutDepth)
        Camera->Depth = *std::exchange(_layoutDepth, std::nullopt);
}

void OrthographicCameraSetup::AvatarZoomToFace(bool isHeel)
{
    constexpr float HeelRise = 0.05f;
    _glide.reset();
    _dialogFraming = Framing{FaceCentre + Vector3(0, isHeel ? HeelRise : 0, 0), 0.25f};
    Apply(*_dialogFraming);
}

void OrthographicCameraSetup::AvatarResetZoom()
{
    SetupDressupCamera();
    Apply(Wanted());
}

void OrthographicCameraSetup::SetupDressupSnapshotCamera()
{
    if (!Camera || !CharacterRoot)
        return;
    _oldMask = Camera->CullingMask;
    _oldCamDepth = Camera->Depth;
    CharacterRoot->SetLocalScale(Vector3::One);
    Vector3 at = CharacterRoot->LocalPosition();
    _savedRootX = at.X;
    at.X = 0;
    CharacterRoot->SetLocalPosition(at);
    // The backdrop behind her is the screen's; the picture holds the figure alone.
    Camera->CullingMask = LayerMask::Of(Layers::Define(FigureLayer));
    Camera->Depth = 3;
    Camera->Viewport = {0, 0, 1, 1};
}

void OrthographicCameraSetup::RevertDressupSnapshotCamera()
{
    if (!Camera || !CharacterRoot)
        return;
    Camera->CullingMask = _oldMask;
    Camera->Depth = _oldCamDepth;
    CharacterRoot->SetLocalScale(Vector3::One);
    // A figure that stood left of the middle stays in it.
    if (_savedRootX > 0) {
        Vector3 at = CharacterRoot->LocalPosition();
        at.X = std::exchange(_savedRootX, 0.0f);
        CharacterRoot->SetLocalPosition(at);
    }
}

Color OrthographicCameraSetup::getColor(Color colorBlack, Color colorWhite)
{
    const float alpha = colorBlack.R + 1 - colorWhite.R;
    if (alpha <= 0)
        return Color::Clear;
    return {colorBlack.R / alpha, colorBlack.G / alpha, colorBlack.B / alpha, alpha};
}

Image OrthographicCameraSetup::ComposeTransparent(const Image& overBlack, const Image& overWhite)
{
    if (overBlack.Width != overWhite.Width || overBlack.Height != overWhite.Height)
        throw ArgumentError("Pictures of {}x{} and {}x{} do not match", overBlack.Width, overBlack.Height,
                            overWhite.Width, overWhite.Height);
    Image composed(overBlack.Width, overBlack.Height);
    for (int x = 0; x < overBlack.Width; ++x)
        for (int y = 0; y < overBlack.Height; ++y)
            if (const Color32 black = overBlack.At(x, y); black != Color32{})
                composed.At(x, y) = Color32::From(getColor(black.ToColor(), overWhite.At(x, y).ToColor()));
    return composed;
}

Image OrthographicCameraSetup::ComposeOver(const Image& overBlack, const Image& overWhite, const Image& backdrop)
{
    if (backdrop.Width <= 0 || backdrop.Height <= 0)
        throw ArgumentError("An empty backdrop of {}x{}", backdrop.Width, backdrop.Height);
    Image composed = ComposeTransparent(overBlack, overWhite);
    const float scale =
        std::max(float(composed.Width) / float(backdrop.Width), float(composed.Height) / float(backdrop.Height));
    // Where the picture's pixel centres fall in the backdrop, sampled between its four nearest pixels.
    const float left = (float(backdrop.Width) - float(composed.Width) / scale) / 2;
    const float bottom = (float(backdrop.Height) - float(composed.Height) / scale) / 2;
    const auto sample = [&](float x, float y) {
        x = std::clamp(x - 0.5f, 0.f, float(backdrop.Width - 1));
        y = std::clamp(y - 0.5f, 0.f, float(backdrop.Height - 1));
        const int x0 = int(x), y0 = int(y);
        const int x1 = std::min(x0 + 1, backdrop.Width - 1), y1 = std::min(y0 + 1, backdrop.Height - 1);
        const float fx = x - float(x0), fy = y - float(y0);
        const Color low = Color::Lerp(backdrop.At(x0, y0).ToColor(), backdrop.At(x1, y0).ToColor(), fx);
        const Color high = Color::Lerp(backdrop.At(x0, y1).ToColor(), backdrop.At(x1, y1).ToColor(), fx);
        return Color::Lerp(low, high, fy);
    };
    for (int y = 0; y < composed.Height; ++y)
        for (int x = 0; x < composed.Width; ++x) {
            const Color figure = composed.At(x, y).ToColor();
            const Color under = sample(left + (float(x) + 0.5f) / scale, bottom + (float(y) + 0.5f) / scale);
            Color over = Color::Lerp(under, figure, figure.A);
            over.A = 1;
            composed.At(x, y) = Color32::From(over);
        }
    return composed;
}

void OrthographicCameraSetup::TakeSnapShotWithAlphaTexture(int width, int height, OnCaptured onCaptured,
                                                           OnCaptureFailed onCaptureFailed)
{
    StartRoutine(_TakeSnapShotWithAlphaTexture(width, height, std::move(onCaptured), std::move(onCaptureFailed)));
}

void OrthographicCameraSetup::TakeSnapShotWith2Textures(int width, int height, OnCapturedTwice onCaptured,
                                                        OnCaptureFailed onCaptureFailed)
{
    if (const auto game = GameController::Instance())
        game->IsSnapshotStat = true;
    StartRoutine(TakeSnapShotWithTextures(width, height, std::move(onCaptured), std::move(onCaptureFailed)));
}

std::pair<Image, Image> OrthographicCameraSetup::DrawOverBlackAndWhite(int width, int height)
{
    if (!Camera)
        throw StateError("The rig has no camera");
    if (width <= 0 || height <= 0)
        throw ArgumentError("No picture can be {}x{}", width, height);
    const Handle<RenderTexture> target =
        RenderTexture::GetTemporary(width, height, 24, RenderTextureFormat::ARGB32, PictureSamples);
    if (!target)
        throw StateError("No render target of {}x{}", width, height);
    // Everything is put back however the drawing ends, the background too: the live view is drawn on clear.
    const ScopeExit restore{[camera = Camera, target, active = RenderTexture::Active(), clearFlags = Camera->ClearFlags,
                             background = Camera->BackgroundColor, ownTarget = Camera->TargetTexture,
                             smooth = Camera->Multisampling] {
        if (camera) {
            camera->TargetTexture = ownTarget;
            camera->ClearFlags = clearFlags;
            camera->BackgroundColor = background;
            camera->Multisampling = smooth;
        }
        RenderTexture::SetActive(active);
        RenderTexture::ReleaseTemporary(target);
    }};
    Camera->ClearFlags = CameraClearFlags::SolidColor;
    Camera->TargetTexture = target;
    Camera->Multisampling = true;
    RenderTexture::SetActive(target);
    const Rect whole{0, 0, float(width), float(height)};
    Camera->BackgroundColor = Color::Black;
    Camera->Render();
    Image overBlack = Graphics::ReadPixels(whole);
    Camera->BackgroundColor = Color::White;
    Camera->Render();
    Image overWhite = Graphics::ReadPixels(whole);
    return {std::move(overBlack), std::move(overWhite)};
}

namespace {

void ReportCaptureError(const std::exception& error, const OrthographicCameraSetup::OnCaptureFailed& onCaptureFailed)
{
    Log::Error("Capture error:{}", error.what());
    if (onCaptureFailed)
        onCaptureFailed();
}

}

Routine OrthographicCameraSetup::TakeSnapShotWithTextures(int width, int height, OnCapturedTwice onCaptured,
                                                          OnCaptureFailed onCaptureFailed)
{
    // The second wait lets the figure take whatever the caller has just changed.
    co_yield EndOfFrame{};
    co_yield EndOfFrame{};
    Handle<Texture2D> white, black;
    try {
        auto [overBlack, overWhite] = DrawOverBlackAndWhite(width, height);
        black = NewThing<Texture2D>(std::move(overBlack));
        white = NewThing<Texture2D>(std::move(overWhite));
    } catch (const std::exception& error) {
        if (black)
            DestroyNow(black);
        ReportCaptureError(error, onCaptureFailed);
        co_return;
    }
    if (onCaptured)
        onCaptured(white, black);
    else {
        DestroyNow(white);
        DestroyNow(black);
    }
}

Routine OrthographicCameraSetup::_TakeSnapShotWithAlphaTexture(int width, int height, OnCaptured onCaptured,
                                                               OnCaptureFailed onCaptureFailed)
{
    co_yield EndOfFrame{};
    co_yield EndOfFrame{};
    Handle<Texture2D> picture;
    try {
        const auto [overBlack, overWhite] = DrawOverBlackAndWhite(width, height);
        picture = NewThing<Texture2D>(ComposeTransparent(overBlack, overWhite));
    } catch (const std::exception& error) {
        ReportCaptureError(error, onCaptureFailed);
        co_return;
    }
    if (onCaptured)
        onCaptured(picture);
    else
        DestroyNow(picture);
}

OrthographicCameraSetup::Framing OrthographicCameraSetup::Wanted() const
{
    switch (_zoom) {
    case WaistZoom: {
        // Each pan level moves the frame down by most of its own height.
        const float top = (WholeCentre.Y + FaceCentre.Y) * 0.5f + 0.1f;
        return {{WholeCentre.X, top - 0.5f * static_cast<float>(_pan), 0}, 0.62f};
    }
    case FaceZoom: return {{FaceCentre.X, FaceCentre.Y - 0.1f, 0}, 0.36f};
    case StepBackZoom: return {WholeCentre, WholeSize / 0.85f};
    default: return {WholeCentre, WholeSize};
    }
}

void OrthographicCameraSetup::Apply(const Framing& framing)
{
    if (!Camera)
        return;
    const auto root = GetTransform()->Position();
    Camera->Orthographic = true;
    Camera->OrthographicSize = framing.Size;
    Camera->GetTransform()->SetPosition(root + framing.Centre + Eye);
    Camera->GetTransform()->LookAt(root + framing.Centre);
}

void OrthographicCameraSetup::OnEnable()
{
    // The sparkles that celebrate a change stand beside the figure, where only this camera looks.
    if (DressupParticle)
        DressupParticle->GetObject()->SetLayerRecursively(Layers::Define(FigureLayer));
    if (Camera) {
        Camera->CullingMask = LayerMask::Of(Layers::Define(FigureLayer));
        Camera->SetAspect(float(PictureWidth) / float(PictureHeight));
        Picture();
    }
    ResetCameraSettings();
}

void OrthographicCameraSetup::OnDisable()
{
    // The screens that show the picture have let it go or turn the rig on again before they show it; a figure that
    // nobody draws is not worth its memory.
    if (_picture)
        _picture->ReleaseStorage();
}

OrthographicCameraSetup::Framing OrthographicCameraSetup::Shown() const
{
    if (!Camera)
        return Wanted();
    return {Camera->GetTransform()->Position() - GetTransform()->Position() - Eye, Camera->OrthographicSize};
}

void OrthographicCameraSetup::OnFrame()
{
    if (!Camera || _isHeld)
        return;
    // Between glides the camera keeps to the framing, which follows the figure's face once it is dressed.
    if (!_glide)
        return Apply(_dialogFraming ? *_dialogFraming : Wanted());
    _glide->Elapsed += Time::Delta();
    if (_glide->Elapsed >= GlideSeconds)
        return Finish();
    const float t = Evaluate(Ease::OutQuad, _glide->Elapsed / GlideSeconds);
    const Framing wanted = Wanted();
    const Framing& from = _glide->From;
    Apply({from.Centre + (wanted.Centre - from.Centre) * t, from.Size + (wanted.Size - from.Size) * t});
}

void OrthographicCameraSetup::OnLateFrame()
{
    if (CharacterRoot)
        CharacterRoot->GetObject()->SetLayerRecursively(Layers::Define(FigureLayer));
}

void OrthographicCameraSetup::OnDestroy()
{
    if (_picture)
        Destroy(_picture);
}

DESCRIBE(OrthographicCameraSetup)
{
    Base<Component>();
    FIELDS(Camera, CharacterRoot, DressupParticle, WholeSize, WholeCentre);
    Mark(OptionalReferences{{"DressupParticle"}});
}
