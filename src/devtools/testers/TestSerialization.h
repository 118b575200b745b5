#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

/// Two fields for trying out how a scene fills a component's lists; nothing reads them.
class TestSerialization : public Component {
public:
    std::vector<Vector3> BaseVertices;
    std::vector<std::string> Targets;
};
