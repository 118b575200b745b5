#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

class Material;

/// Pulses the colour of some materials without end: a fade to `To`, then a jump back to `To` and a fade to white, and
/// so on, with `Delay` seconds before every leg but the first. Each starts on one leg or the other by chance.
class LoopingColorEffect : public Component {
public:
    std::vector<Handle<Material>> MaterialList;
    Color To = Color::White;
    float Duration = 1;
    int Delay = 0;
    /// One white entry for each material, made at the first frame.
    std::vector<Color> From;

    void GotoColor(float delay);
    void ResetColor(float delay);

protected:
    void OnFirstFrame() override;

private:
    void GotoColor(const Handle<Material>& material, float delay);
    void ResetColor(const Handle<Material>& material, float delay);
};
