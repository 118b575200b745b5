#include "engine/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/RectTransform.h"
#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

/// The shipped contest sheet of the main menu, alone under the interface's root.
class ContestSheetLayoutTest : public ScreenTest {
protected:
    void SetUp() override
    {
        const auto root = Scene::Find("UI Root (UI)");
        ASSERT_TRUE(root);
        Sheet = Spawn(R"(<Box anchor="fill"><Include template="Views/UI/ContestViewMainMenu"/></Box>)",
                      root->GetTransform());
    }

    Vector2 SizeOf(std::string_view name, int width, int height)
    {
        Screen::SetSize(width, height);
        RunFrames(2);
        const auto found = Sheet->GetTransform()->FindDescendant(name);
        return found ? found->GetObject()->GetComponent<Ui::RectTransform>()->Size() : Vector2{};
    }

    Handle<SceneObject> Sheet;
};

// The moodboard covers its box: on a window taller than 4:3 the sheet keeps its 4:3 height, and the picture its 4:3
// shape, rather than a box of the window's height that shows a narrow strip of it.
TEST_F(ContestSheetLayoutTest, ATallWindowKeepsTheSheetAndItsMoodboardAsAtFourToThree)
{
    EXPECT_NEAR(SizeOf("MainMenuPanel", 1280, 720).Y, 720 - 112, 0.5f);
    const Vector2 moodboard = SizeOf("TextureMoodboard", 1024, 768);
    EXPECT_NEAR(SizeOf("MainMenuPanel", 1024, 768).Y, 960 - 112, 0.5f);
    EXPECT_NEAR(SizeOf("MainMenuPanel", 720, 1280).Y, 960 - 112, 0.5f);
    const Vector2 tall = SizeOf("TextureMoodboard", 720, 1280);
    EXPECT_NEAR(tall.X, moodboard.X, 0.5f);
    EXPECT_NEAR(tall.Y, moodboard.Y, 0.5f);
    Screen::SetSize(1280, 720);
}

}
