#pragma once

#include "kits/widgets/Element.h"

namespace Ui {

/// Lets its object pop, slide or fade in whenever it becomes active. Only the
/// picture moves: transform, layout and touches are final from the start, so it
/// gets in the way of no other animation.
class Entrance : public Element {
public:
    enum class Kind { None, Pop, Slide, Fade };
    struct Pose {
        float Alpha = 1;
        float Scale = 1;
        float Drop = 0;
    };

    Kind Style = Kind::Pop;

    Pose Now() const;

protected:
    void OnEnable() override;

private:
    void OnFrame() override;

    float _progress = 0;
};

DESCRIBE_ENUM(Entrance::Kind, None, Pop, Slide, Fade)

} // namespace Ui
