#pragma once

#include "engine/math/Color.h"
#include "kits/widgets/Tweener.h"

// The kit's own tweens. Each Begin runs from the present value; without a
// duration the end shows at once.
namespace Ui {

class TweenPosition : public Tweener {
public:
    Vector3 From;
    Vector3 To;

    static Handle<TweenPosition> Begin(const Handle<SceneObject>& object, float duration, Vector3 to);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenScale : public Tweener {
public:
    Vector3 From = Vector3::One;
    Vector3 To = Vector3::One;

    static Handle<TweenScale> Begin(const Handle<SceneObject>& object, float duration, Vector3 to);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

/// Between local Euler angles, as they are given.
class TweenRotation : public Tweener {
public:
    Vector3 From;
    Vector3 To;

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

/// Fades the object's panel, or else its widget.
class TweenAlpha : public Tweener {
public:
    float From = 1;
    float To = 1;

    static Handle<TweenAlpha> Begin(const Handle<SceneObject>& object, float duration, float to);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenColor : public Tweener {
public:
    Color From = Color::White;
    Color To = Color::White;

    static Handle<TweenColor> Begin(const Handle<SceneObject>& object, float duration, Color to);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

} // namespace Ui
