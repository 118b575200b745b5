#pragma once

#include "engine/resources/Resources.h"
#include "support/Folders.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/TestScreens.h"

#include <gmock/gmock.h>

/// With the templates of the test screens at hand.
class FrameworkTest : public ScreenTest {
protected:
    FrameworkTest() { Resources::AddFolder(SourceFolder() + "/tests/ui/content"); }
};
