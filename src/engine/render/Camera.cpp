#include "engine/render/Camera.h"

#include "engine/Screen.h"
#include "engine/math/Math.h"
#include "engine/render/Fingerprint.h"
#include "engine/render/gl/DrawList.h"
#include "engine/render/gl/FullScreen.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Surface.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <cmath>

namespace {

std::vector<Camera*> enabledCameras;

/// Shared by every camera, so that its memory is kept from one frame to the next.
DrawList& Gathered()
{
    static DrawList& list = *new DrawList;
    return list;
}

/// What the cameras' keys gathered while they are kept, a list for each camera, in the order they were gathered.
struct KeptList {
    const Camera* Viewer = nullptr;
    int Id = 0;
    DrawList* List = new DrawList;
};
struct Keeping {
    bool On = false;
    std::size_t Count = 0;
    /// Those of the renderers in the lists kept.
    LayerMask SeenLayers;
    /// Fingerprint::LastSerial once the last list was gathered.
    std::uint64_t Serial = 0;
    bool Checked = false;
} keeping;
bool cutsSky = true;
std::vector<KeptList>& Kept()
{
    static std::vector<KeptList>& kept = *new std::vector<KeptList>;
    return kept;
}

/// A list to gather into for the key, if it can be kept.
DrawList* ListToKeep()
{
    if (!keeping.On)
        return nullptr;
    if (keeping.Count == Kept().size())
        Kept().emplace_back();
    Kept()[keeping.Count].Viewer = nullptr;
    return Kept()[keeping.Count].List;
}

void NoteKept(const Camera& camera, const DrawList& list)
{
    if ((list.GatheredLayers() & keeping.SeenLayers) != 0) {
        // A renderer that two cameras see prepares itself for each, so the first one's list may no longer hold.
        keeping.On = false;
        return;
    }
    if (Fingerprint::LastSerial() != keeping.Serial && keeping.Count > 0) {
        // Something was changed since the lists before this one were gathered: a buffer or texture that they draw
        // with, maybe, such as the sheet that all widgets share. Those lists are gathered again when drawn.
        std::swap(Kept()[keeping.Count], Kept().front());
        keeping.Count = 0;
    }
    KeptList& kept = Kept()[keeping.Count++];
    kept.Viewer = &camera;
    kept.Id = camera.InstanceId();
    keeping.SeenLayers = keeping.SeenLayers | list.GatheredLayers();
    keeping.Serial = Fingerprint::LastSerial();
}

DrawList* KeptFor(const Camera& camera)
{
    if (!keeping.On)
        return nullptr;
    if (!std::exchange(keeping.Checked, true) && Fingerprint::LastSerial() != keeping.Serial)
        keeping.Count = 0;
    for (std::size_t i = keeping.Count; i-- > 0;)
        if (Kept()[i].Viewer == &camera && Kept()[i].Id == camera.InstanceId())
            return Kept()[i].List;
    return nullptr;
}

Matrix4 CameraToWorld(const Transform& transform)
{
    return Matrix4::TRS(transform.Position(), transform.Rotation(), {1, 1, -1});
}

std::uint64_t StillKey(const Camera& camera, const DrawList& list)
{
    Fingerprint key;
    key.Add(list.StillKey());
    key.Add(camera.InstanceId());
    key.Add(camera.ClearFlags);
    key.Add(camera.BackgroundColor);
    key.Add(camera.SkyColor);
    return key.Value();
}

/// Within `scissor`, or else the camera's whole view, which `list` then draws.
void ClearFor(const Camera& camera, const DrawList& list, const std::optional<Rect>& scissor)
{
    switch (camera.ClearFlags) {
    case CameraClearFlags::Gradient: {
        Gl::Clear({}, true);
        // Where a floor that the list draws reaches from side to side, its pixels or nearer ones hide the sky.
        const Rect area = scissor.value_or(camera.PixelRect());
        const Rect bare = cutsSky ? list.LeftBare(area) : area;
        if (bare.IsEmpty())
            return;
        if (bare != area)
            Gl::SetScissor(bare);
        FullScreen::Gradient(camera.BackgroundColor, camera.SkyColor);
        Gl::Counts().GradientRows += int(bare.Height);
        return Gl::SetScissor(scissor);
    }
    case CameraClearFlags::SolidColor: return Gl::Clear(camera.BackgroundColor, true);
    case CameraClearFlags::Depth: return Gl::Clear({}, true);
    case CameraClearFlags::Nothing: return;
    }
}

}

const std::vector<Camera*>& Camera::Enabled()
{
    std::ranges::sort(enabledCameras, {},
                      [](const Camera* camera) { return std::pair(camera->Depth, camera->InstanceId()); });
    return enabledCameras;
}

std::vector<Handle<Camera>> Camera::All()
{
    return {Enabled().begin(), Enabled().end()};
}

Handle<Camera> Camera::Main()
{
    for (Camera* camera : Enabled())
        if (camera->GetObject()->Tag == "MainCamera")
            return camera;
    return {};
}

void Camera::OnEnable()
{
    enabledCameras.push_back(this);
}

void Camera::OnDisable()
{
    std::erase(enabledCameras, this);
}

bool Camera::CoversTarget() const
{
    return Viewport == Rect{0, 0, 1, 1} &&
           (ClearFlags == CameraClearFlags::SolidColor || ClearFlags == CameraClearFlags::Gradient);
}

void Camera::Render()
{
    Gl::Require();
    if (DrawList* kept = KeptFor(*this))
        return Render(*kept);
    DrawList& list = Gathered();
    list.Gather(*this);
    Render(list);
}

void Camera::KeepGathered(bool on)
{
    keeping = {.On = on, .Serial = Fingerprint::LastSerial()};
}

void Camera::CutSkyUnderFloors(bool on)
{
    cutsSky = on;
}

void Camera::LeaveOutWhatFloorsHide(bool on)
{
    DrawList::LeaveOutHidden(on);
}

bool Camera::ShowsNothing(const DrawList& list) const
{
    return PixelRect().IsEmpty() || (list.IsEmpty() && !TargetTexture && ClearFlags >= CameraClearFlags::Depth);
}

bool Camera::AddKeysOver(std::span<const Handle<Camera>> cameras, TileKeys& keys)
{
    if (!keeping.On)
        return false;
    const std::size_t keptBefore = keeping.Count;
    const std::uint64_t serial = Fingerprint::LastSerial();
    const auto forget = [&] {
        keeping.Count = keptBefore;
        return false;
    };
    for (const Handle<Camera>& camera : cameras) {
        if (!camera)
            return forget();
        DrawList* list = KeptFor(*camera);
        if (!list) {
            // Its list was let go when a camera after it changed what it draws with; gathered again now, as its
            // drawing would.
            list = ListToKeep();
            list->Gather(*camera);
            // A renderer that another camera sees prepares itself for each.
            for (std::size_t other = 0; other < keeping.Count; ++other)
                if ((Kept()[other].List->GatheredLayers() & list->GatheredLayers()) != 0)
                    return forget();
            Kept()[keeping.Count++] = {camera.Get(), camera->InstanceId(), list};
        }
        Fingerprint key;
        key.Add(camera->InstanceId());
        key.Add(camera->PixelRect());
        key.Add(camera->ClearFlags);
        key.Add(camera->BackgroundColor);
        key.Add(camera->SkyColor);
        const bool nothing = camera->ShowsNothing(*list);
        key.Add(nothing);
        keys.AddEverywhere(key.Value());
        if (!nothing)
            list->AddKeys(keys);
    }
    // What a gathering here changed, the lists gathered before it may not draw with: those gather again as they draw.
    return Fingerprint::LastSerial() == serial || forget();
}

bool Camera::KeptShowsNothing() const
{
    const DrawList* list = KeptFor(*this);
    return list && ShowsNothing(*list);
}

std::optional<std::uint64_t> Camera::DrawingKey()
{
    // What is blended over a texture that was not cleared first adds up from one frame to the next.
    if (TargetTexture && !CoversTarget())
        return std::nullopt;
    Gl::Require();
    DrawList* kept = ListToKeep();
    DrawList& list = kept ? *kept : Gathered();
    list.Gather(*this);
    // Kept only once gathered whole: what threw is gathered again by the drawing, which reports it.
    if (kept)
        NoteKept(*this, list);
    const std::uint64_t key = KeyOf(list);
    if (TargetTexture)
        TargetTexture->ExpectDrawing(key);
    return key;
}

std::uint64_t Camera::KeyOf(DrawList& list) const
{
    Fingerprint key;
    key.Add(InstanceId());
    if (ShowsNothing(list))
        return key.Value();
    key.Add(StillKey(*this, list));
    key.Add(PixelRect());
    key.Add(Multisampling);
    key.Add(TargetTexture.Get());
    for (const DrawnArea& draw : list.Draws(false))
        key.Add(draw.Key);
    return key.Value();
}

void Camera::Render(DrawList& list)
{
    const Rect pixels = PixelRect();
    // Moving the picture between the sample buffers is dear, and a camera that shows nothing has no need to.
    if (ShowsNothing(list))
        return;
    // A texture that the same camera covers with the same drawing again keeps its pixels, and the screen that shows
    // it may then keep its own.
    if (TargetTexture && TargetTexture->NoteDrawing(CoversTarget() ? std::optional(KeyOf(list)) : std::nullopt))
        return;

    Surface& surface = TargetTexture ? TargetTexture->GetSurface() : Surface::ToDrawOn(nullptr);
    // What the draws rest on: what stands still, seen from here.
    const std::uint64_t key = StillKey(*this, list);
    Fingerprint base;
    base.Add(key);
    base.Add(pixels);
    // A camera over the picture clears all the depths itself when it clears them over the whole target, as the
    // widgets' cameras do; a camera that covers the target may bring them back with its kept picture instead.
    const bool clearsDepths = !CoversTarget() && ClearFlags != CameraClearFlags::Nothing && pixels == surface.Area();
    // Over depths cleared whole, draws that write none all pass the depths' test, and look the same without it: the
    // widgets' cameras then spare the clear, and each pixel its test.
    const bool withoutDepths =
        clearsDepths && ClearFlags == CameraClearFlags::Depth && !Multisampling && !list.WritesDepths();
    // A camera that clears a texture of its own and draws it with multisampling, as a figure's picture is drawn each
    // frame, clears only where its last drawing reached: the rest of the picture is still its clear.
    const bool clearsForDraws = TargetTexture && CoversTarget() && ClearFlags == CameraClearFlags::SolidColor &&
                                surface.SoftensEdges(Multisampling);
    surface.BindForDrawing(Multisampling, !CoversTarget(), base.Value(), clearsDepths || clearsForDraws);
    const std::optional<Rect> scissor = pixels == surface.Area() ? std::nullopt : std::optional(pixels);
    Gl::SetViewport(pixels);
    // Over the picture of a frame at rest, only the parts that changed since the last frame are drawn again.
    if (const std::optional<std::span<const Rect>> parts =
            TargetTexture || Multisampling ? std::nullopt : surface.PartsOver()) {
        list.UseDepths(!withoutDepths);
        for (const Rect& part : *parts) {
            const Rect within = part.Intersection(pixels);
            if (within.IsEmpty())
                continue;
            Gl::SetScissor(within);
            if (withoutDepths)
                surface.LeftDepthsUncleared();
            else
                ClearFor(*this, list, within);
            list.DrawWithin(within);
        }
        list.UseDepths(true);
        return;
    }
    // Over a frame in motion in the window, widgets that stay as they were are laid from a picture of their own, with
    // one blend where they reach, in place of their hundreds of quads blended one over another. A frame that is read,
    // as by a script, is drawn elsewhere, as ever.
    if (withoutDepths && !TargetTexture && surface.LeftSharp() && surface.IsInWindow() && list.LaysOver()) {
        surface.LeftDepthsUncleared();
        list.AddKeys(surface.StartLaying(InstanceId()));
        static std::vector<Rect>& reach = *new std::vector<Rect>;
        reach.clear();
        list.AddReaches(reach);
        list.UseDepths(false);
        if (surface.KeepsLaid(reach)) {
            list.Draw(std::nullopt);
            surface.EndKeepingLaid();
        }
        const std::optional<std::span<const Rect>> straight = surface.LayKept();
        if (straight)
            for (const Rect& part : *straight)
                list.DrawWithin(part);
        list.UseDepths(true);
        if (straight)
            return;
    }
    Gl::SetScissor(scissor);
    // The world seldom changes but for those who walk in it, and a software driver pays for every pixel of the rest
    // again each frame. A camera that draws the whole screen anew can start from a picture of what stood still.
    const bool keeps = !TargetTexture && CoversTarget() && !scissor && surface.CanKeep();
    // The shadows of what stands still join its picture, but where what moves may meet them: there the picture is
    // brought back as it was under them, and they are all drawn again in their order.
    const bool over = keeps && list.HasStillOver();
    Fingerprint keptOver;
    keptOver.Add(key);
    keptOver.Add(list.StillOverKey());
    const std::uint64_t kept = over ? keptOver.Value() : key;
    const bool restored = keeps && (!over || surface.HoldsUnder(kept)) && surface.Restore(kept);
    bool overKept = over && restored;
    list.UseDepths(!withoutDepths);
    if (!restored) {
        if (withoutDepths)
            surface.LeftDepthsUncleared();
        else if (clearsForDraws)
            surface.ClearForDraws(BackgroundColor, list.Draws(true));
        else
            ClearFor(*this, list, scissor);
        list.DrawStill(scissor);
        if (over && surface.WillKeep(kept)) {
            surface.KeepUnder(kept);
            list.DrawStillOver(scissor);
            overKept = true;
        }
        if (keeps)
            surface.Keep(kept);
    }
    if (overKept)
        surface.RestoreUnder(list.UnderStillOver());
    list.DrawMoving(scissor, overKept);
    list.UseDepths(true);
    if (surface.SoftensEdges(Multisampling)) {
        // What was drawn over the kept picture is all that the next frame needs to bring back of it.
        if (keeps)
            surface.DrewOverKept(overKept ? list.DrawsOverStill() : list.Draws(false),
                                 overKept ? list.UnderStillOver() : std::span<const Rect>());
        // The softening takes the shadows as drawn over what stands still, kept or not.
        surface.NoteDrawn(base.Value(), list.Draws(false));
        // Where the picture rests on a plain clear, what no draw reached needs no softening.
        const bool cleared = !restored && ClearFlags == CameraClearFlags::SolidColor;
        if ((cleared && !scissor) || surface.RestsOnClear()) {
            const bool filled = restored || cleared || ClearFlags == CameraClearFlags::Gradient;
            surface.NoteReached(cleared && !scissor ? std::optional(BackgroundColor) : std::nullopt,
                                filled && (!cleared || scissor) ? std::optional(pixels) : std::nullopt,
                                list.Draws(true));
        }
    }
    if (TargetTexture) {
        surface.Resolve();
        TargetTexture->NoteResolved(CoversTarget());
    }
}

Rect Camera::PixelRect() const
{
    const Vector2 size =
        TargetTexture ? Vector2{float(TargetTexture->Width()), float(TargetTexture->Height())} : Screen::Size();
    const auto toPixels = [&](Vector2 point) {
        return Vector2{std::round(point.X * size.X), std::round(point.Y * size.Y)};
    };
    const Rect inside = Viewport.Intersection({0, 0, 1, 1});
    return Rect::FromMinMax(toPixels(inside.Min()), toPixels(inside.Max()));
}

float Camera::Aspect() const
{
    const Rect pixels = PixelRect();
    return _aspect.value_or(pixels.IsEmpty() ? 1 : pixels.Width / pixels.Height);
}

float Camera::ShownFieldOfView() const
{
    const float aspect = Aspect();
    if (Orthographic || NarrowestAspect <= 0 || aspect <= 0 || aspect >= NarrowestAspect)
        return FieldOfView;
    const float halfHeight = std::tan(FieldOfView * Math::DegToRad / 2) * NarrowestAspect / aspect;
    return std::min(2 * std::atan(halfHeight) * Math::RadToDeg, 170.0f);
}

Matrix4 Camera::WorldToCameraMatrix() const
{
    const Transform& transform = *GetTransform();
    return Matrix4::Scale({1, 1, -1}) * Matrix4::Rotate(transform.Rotation().Inverse()) *
           Matrix4::Translate(-transform.Position());
}

Matrix4 Camera::ProjectionMatrix() const
{
    if (_projection)
        return *_projection;
    if (!Orthographic)
        return Matrix4::Perspective(ShownFieldOfView(), Aspect(), NearClip, FarClip);
    const float halfWidth = OrthographicSize * Aspect();
    return Matrix4::Ortho(-halfWidth, halfWidth, -OrthographicSize, OrthographicSize, NearClip, FarClip);
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const
{
    const Vector3 seen = WorldToCameraMatrix().MultiplyPoint3x4(point);
    return Vector3::From((ProjectionMatrix().MultiplyPoint(seen).XY() + Vector2::One) / 2, -seen.Z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const
{
    // Two points on the line of sight through the viewport point, whatever the projection is.
    const Matrix4 fromClip = ProjectionMatrix().Inverse();
    const Vector2 clip = point.XY() * 2 - Vector2::One;
    const Vector3 near = fromClip.MultiplyPoint(Vector3::From(clip, -1));
    const Vector3 far = fromClip.MultiplyPoint(Vector3::From(clip, 0));
    return CameraToWorld(*GetTransform())
        .MultiplyPoint3x4(Vector3::LerpUnclamped(near, far, (-point.Z - near.Z) / (far.Z - near.Z)));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const
{
    const Rect pixels = PixelRect();
    return Vector3::From(pixels.Min() + Vector2::Scale(point.XY(), pixels.Size()), point.Z);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const
{
    const Rect pixels = PixelRect();
    return {(point.X - pixels.X) / std::max(pixels.Width, 1.f), (point.Y - pixels.Y) / std::max(pixels.Height, 1.f),
            point.Z};
}

Ray Camera::ViewportPointToRay(Vector2 point) const
{
    const Vector3 origin = ViewportToWorldPoint(Vector3::From(point, NearClip));
    return {origin, ViewportToWorldPoint(Vector3::From(point, NearClip + 100)) - origin};
}

DESCRIBE(Camera)
{
    Base<Component>();
    FIELDS(Depth, CullingMask, Viewport, ClearFlags, BackgroundColor, SkyColor, NearClip, FarClip, FieldOfView,
           NarrowestAspect, Orthographic, OrthographicSize, Multisampling, TargetTexture);
}
