#pragma once

#include "engine/scene/Component.h"

class BlobShadow;

/// Brings a figure into view over a moment rather than all at once: everything drawn below this object shows a
/// growing share of its pixels, and its blob shadow deepens with it. Only the look changes; she walks, is seen by the
/// others and can be tapped as ever.
class FadeIn : public Component {
public:
    static constexpr float Seconds = 0.6f;

    /// From nothing again, at once, so that not even the frame now being drawn shows her whole.
    void Restart();
    /// How much of her shows, 0 to 1.
    float Share() const;

protected:
    void OnDisable() override;

private:
    void OnFrame() override;
    void Show(float share);

    float _elapsed = Seconds;
    Handle<BlobShadow> _shadow;
    float _shadowStrength = 1;
};
