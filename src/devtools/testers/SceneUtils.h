#pragma once

#include "devtools/testers/DevTester.h"

/// Lists the grid controllers of the placed objects in the scene.
class SceneUtils : public DevTester {
public:
    SceneUtils() : DevTester("SceneUtils") {}

    void Check();
};
