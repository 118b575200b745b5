#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/seasonpass/SeasonPassProgressIndicator.h"
#include "kits/canvas/Image.h"
#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

class ProgressCard : public ScreenTest {};

}

// A brand's mark on a progress card keeps its proportions and fills the card's 40-unit well by its longer side, as
// large or as small as it comes.
TEST_F(ProgressCard, ABrandsMarkFitsItsBoxByItsLongerSide)
{
    const auto canvas = Spawn(R"(<Canvas><Row><Image id="Icon" size="64x64"/></Row></Canvas>)");
    const auto icon = canvas->GetTransform()->FindDescendant("Icon")->GetComponent<Canvas::Image>();
    ASSERT_TRUE(icon);
    for (const auto& [width, height, fitted] : {std::tuple{200, 100, std::pair{40, 20}},
                                                {100, 200, std::pair{20, 40}},
                                                {128, 128, std::pair{40, 40}},
                                                {30, 20, std::pair{40, 27}}}) {
        const auto texture = NewThing<Texture2D>(width, height, TextureFormat::RGB24);
        const auto sprite = NewThing<Sprite>(texture);
        icon->SetSprite(sprite);
        SeasonPass::SeasonPassProgressIndicator::FitBrandMark(*icon);
        EXPECT_EQ(std::pair(icon->Width(), icon->Height()), fitted) << width << "x" << height;
        icon->SetSprite(nullptr);
        Destroy(sprite);
        Destroy(texture);
    }
}
