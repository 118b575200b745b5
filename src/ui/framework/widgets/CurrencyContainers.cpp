/*
 * Describes the coin, gem and VIP containers to reflection, so that their widget references can be
 * filled by field name.
 */
#include "ui/framework/widgets/CurrencyContainers.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"

DESCRIBE(AnimatedCoinContainer)
{
    Base<Component>();
    FIELDS(Button, CoinLabel);
}

DESCRIBE(AnimatedGemContainer)
{
    Base<Component>();
    FIELDS(Button, GemLabel);
}

DESCRIBE(AnimatedVIPPointsContainer)
{
    Base<Component>();
    FIELDS(Button, VIP_LevelLabel, VipPtLabel, VipPtProgressBar, VipPtDetailsBox, Slider);
    // The button and the level label are left out of this list, as are the coin and gem
    // containers' fields, which have no optional mark.
    Mark(OptionalReferences{{"VipPtLabel", "VipPtProgressBar", "VipPtDetailsBox", "Slider"}});
}
