/*
 * Replaces the camera's projection in the late frame while `UpdateCam` is set. With `UseU` the
 * given edges go straight into the matrix; otherwise the edges are worked out from the screen
 * offset, stored in the same fields, and combined with the camera's field of view. Setting `Dump`
 * logs the current projection.
 */
#include "features/dressup/cameras/ObliqueProjectionCamera.h"

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <cmath>

namespace {

constexpr float DegreesToRadians = 0.017453292f;

float Aspect()
{
    const Vector2 size = Screen::Size();
    return size.Y > 0 ? size.X / size.Y : 1;
}

std::string Rows(const Matrix4& matrix)
{
    std::string text;
    for (int row = 0; row < 4; ++row)
        text += fmt::format("{:.5f}\t{:.5f}\t{:.5f}\t{:.5f}\n", matrix(row, 0), matrix(row, 1), matrix(row, 2),
                            matrix(row, 3));
    return text;
}

}

void ObliqueProjectionCamera::SetPerspectiveOffset(Vector2 offset)
{
    Log::Error("Setting screen offset from center:{}", offset.ToString());
    perspectiveOffset = offset;
}

// Takes radians. A vertical 90 degrees at aspect 2 gives 2 * atan(1 * 2), about 127 degrees.
float ObliqueProjectionCamera::HFOV(float verticalFieldOfView)
{
    return 2 * std::atan(std::tan(verticalFieldOfView / 2) * Aspect());
}

Matrix4 ObliqueProjectionCamera::PerspectiveOffCenter(float l, float r, float b, float t, float n, float f)
{
    Matrix4 m = Matrix4::Zero;
    m(0, 0) = 2 * n / (r - l);
    m(0, 2) = (l + r) / (r - l);
    m(1, 1) = 2 * n / (t - b);
    m(1, 2) = (b + t) / (t - b);
    m(2, 2) = -(n + f) / (f - n);
    m(2, 3) = -(2 * f * n) / (f - n);
    m(3, 2) = -1;
    return m;
}

Matrix4 ObliqueProjectionCamera::POCK(float l, float r, float b, float t, float n, float f, float fieldOfView)
{
    // This is 1 / (tan(v / 2) * aspect), so multiplying by the aspect below leaves 1 / tan(v / 2)
    // for the vertical scale, whatever the screen's shape. The edges affect only the shift of the
    // centre.
    const float e = 1 / std::tan(HFOV(fieldOfView * DegreesToRadians) / 2);
    Matrix4 m = Matrix4::Zero;
    m(0, 0) = e;
    m(0, 2) = (l + r) / (r - l);
    m(1, 1) = e * Aspect();
    m(1, 2) = (b + t) / (t - b);
    m(2, 2) = -(n + f) / (f - n);
    m(2, 3) = -(2 * f * n) / (f - n);
    m(3, 2) = -1;
    return m;
}

void ObliqueProjectionCamera::OnFrame()
{
    if (!Dump)
        return;
    // Cleared before the camera is looked for, so one request is spent even when there is none.
    Dump = false;
    const auto camera = GetComponent<Camera>();
    if (!camera)
        return;
    Log::Info("{}", Rows(camera->ProjectionMatrix()));
    Log::Info("e:{}", 1 / std::tan(HFOV(camera->FieldOfView * DegreesToRadians) / 2));
}

void ObliqueProjectionCamera::OnLateFrame()
{
    const auto camera = GetComponent<Camera>();
    if (!UpdateCam || !camera)
        return;
    if (UseU) {
        camera->SetProjectionMatrix(PerspectiveOffCenter(left, right, bottom, top, camera->NearClip, camera->FarClip));
        return;
    }
    const Vector2 size{widthNDC, heightNDC};
    perspectiveOffset = Vector2::Scale(screenOffset * 2, size);
    const Vector2 offset{perspectiveOffset.X / size.X, perspectiveOffset.Y / size.Y};
    // The halves cancel and leave minus the offset. With a size of 2 by 2, a screen offset of
    // (0.75, 0.5) gives an offset of (1.5, 1), so left is -1.5 and right 0.5. The shift (l + r) /
    // (r - l) is then -0.5, which puts the centre three quarters across the screen; (0.5, 0.5)
    // gives no shift.
    const Vector2 lowerLeft = size * 0.5f + (size * -0.5f - offset);
    left = lowerLeft.X;
    bottom = lowerLeft.Y;
    right = size.X + left;
    top = size.Y + bottom;
    camera->SetProjectionMatrix(POCK(left, right, bottom, top, camera->NearClip, camera->FarClip, camera->FieldOfView));
}

DESCRIBE(ObliqueProjectionCamera)
{
    Base<Component>();
    FIELDS(left, right, top, bottom, UpdateCam, Dump, UseU, widthNDC, heightNDC, screenOffset);
    METHODS(SetScreenOffset);
}
