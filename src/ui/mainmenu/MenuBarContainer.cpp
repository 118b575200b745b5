/*
 * Refreshes the layout of the menu's button grid and describes the component's handles for
 * reflection.
 */
#include "ui/mainmenu/MenuBarContainer.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/widgets/CurrencyContainers.h"
#include "ui/framework/widgets/WidgetHolders.h"

void MenuBarContainer::RefreshUI()
{
    // Without a grid there is nothing to lay out.
    if (Grid)
        Grid->UpdateNow();
}

DESCRIBE(MenuBarContainer)
{
    Base<Component>();
    // Lists every handle that the class declares; keep the two in step.
    FIELDS(TopRightMenuBar, EventIndicatorBar, XPContainer, VIPContainer, CoinConainer, GemConainer, DecorateButton,
           DressupButton, ContestButton, QuestButton, SettingsButton, ProfileButton, OrderButtonContainer,
           MapButtonContainer, ContestButtonContainer, QuestBadge, Grid);
}
