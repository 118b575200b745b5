#pragma once

#include "engine/math/Rect.h"

/// The surface that the game draws on, in real pixels. Screen points have their origin at the bottom left.
class Screen {
public:
    Screen() = delete;

    static int Width() { return _width; }
    static int Height() { return _height; }
    static Vector2 Size() { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    static float Aspect() { return Size().X / Size().Y; }
    static Rect Area() { return Rect::FromMinMax(Vector2::Zero, Size()); }
    /// Pixels to the inch; 0 when unknown.
    static float Density() { return _density; }

    /// For the host, which calls these between frames.
    static void SetSize(int width, int height)
    {
        _width = width < 1 ? 1 : width;
        _height = height < 1 ? 1 : height;
    }
    static void SetDensity(float pixelsPerInch) { _density = pixelsPerInch; }

private:
    static inline int _width = 1280;
    static inline int _height = 720;
    static inline float _density = 0;
};
