#pragma once

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Tweener.h"

/// A tween of one number, which a subclass shows in the widget on its object.
class TweenValue : public Ui::Tweener {
public:
    float From = 0;
    float To = 1;

    /// Goes on from the present value: `TweenValue::Begin<TweenNumberText>(object, 0.5f, coins)`.
    template <class T> static Handle<T> Begin(const Handle<SceneObject>& object, float duration, float to)
    {
        const Handle<T> tween = Tweener::Begin<T>(object, duration);
        tween->From = tween->GetValue();
        tween->To = to;
        return tween;
    }

    float GetValue() const { return _value; }
    void SetValue(float value);

protected:
    virtual void Show(float /*value*/) {}
    void OnUpdate(float factor, bool) override { SetValue((1 - factor) * From + factor * To); }

private:
    float _value = 0;
};

class TweenSimpleValue : public TweenValue {};

class TweenNumberText : public TweenValue {
public:
    static std::string ToNumber(float value);

private:
    void Show(float value) override;
};

class TweenTimerText : public TweenValue {
public:
    /// "01:01:01", rounded up.
    static std::string ToTimer(float sec);

private:
    void Show(float value) override;
};

class TweenUISpriteFilledValue : public TweenValue {
    void Show(float value) override;
};
