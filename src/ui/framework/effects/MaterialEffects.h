#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

class Material;

namespace Vessa::Vorn {
class MaterialPropertyBlockSetter;
}

/// Fades materials to a colour and back to white, for ever, starting with either leg.
class LoopingColorEffect : public Component {
public:
    std::vector<Handle<Material>> MaterialList;
    Color To = Color::White;
    float Duration = 1;
    /// Before every leg but the first.
    int Delay = 0;

private:
    void OnFirstFrame() override;
    void RunLeg(bool towardsColor, float delay);
    void Show(float blend) const;
};

/// Scrolls a material's texture by `OffsetVector` in every `Duration` seconds.
class LoopingMaterialEffect : public Component {
public:
    Handle<::Material> Material;
    Vector2 OffsetVector;
    int Duration = 1;

private:
    void OnFrame() override;
    void OnDisable() override { Show({}); }
    void Show(Vector2 offset);

    Vector2 _offset;
};

/// Pulses the colour of a character.
class MaterialColorTween : public Component {
public:
    Color From = Color::White;
    Color To = Color::White;
    /// By default the nearest one above.
    Handle<Vessa::Vorn::MaterialPropertyBlockSetter> MC;

    bool IsTweening() const;
    void StartColorTween();
    void StopColorTween();
};
