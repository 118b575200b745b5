#pragma once

#include "engine/scene/Component.h"

/// Keeps its object at the target's position, without turning it, while the object holds anything.
class AlwaysFollow : public Component {
public:
    Handle<Transform> target;

private:
    void OnFrame() override;
};
