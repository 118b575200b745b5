#include "ui/mainmenu/MenuBarContainer.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "runtime/reflection/Describe.h"

void MenuBarContainer::RefreshUI()
{
    if (Grid)
        Grid->UpdateNow();
    RefreshGrowthFundIndicator();
}

DESCRIBE(MenuBarContainer)
{
    Base<Component>();
    FIELDS(TopRightMenuBar, EventIndicatorBar, OrderButton, DecorateButton, DressupButton, MapButton, ContestButton,
           QuestButton, SettingsButton, ProfileButton, OrderReadyLabel, MapReadyLabel, ContestReadyLabel, QuestBadge,
           Grid);
}
