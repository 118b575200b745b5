/*
 * Describes the fields of six components that hold handles to widgets and have no methods of their
 * own. A handle added to one of the classes has to be added to its list here as well, or it stays
 * out of the description.
 */
#include "ui/framework/widgets/WidgetHolders.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/widgets/AnimatedMapButton.h"
#include "ui/framework/widgets/AnimatedOrderButton.h"

DESCRIBE(AnimatedExplodingButtons)
{
    Base<Component>();
    FIELDS(Origin, Buttons);
}

DESCRIBE(AnimatedXPContainer)
{
    Base<Component>();
    FIELDS(Button, LevelLabel, XpLabel, XpProgressBar, XpDetailsBox);
}

DESCRIBE(MultiStatusBehaviour)
{
    Base<Component>();
    FIELDS(TitleLabel, InformationLabel, Icon, Info, Btn);
}

DESCRIBE(OrderButtonContainer)
{
    Base<Component>();
    FIELDS(CatalogIndicatorLabel, Button, AnimatedOrderButton);
}

DESCRIBE(MapButtonContainer)
{
    Base<Component>();
    FIELDS(Button, MapIndicatorLabel, AnimatedMapButton);
}

// As in the other descriptions here, no handle is marked as an optional reference.
DESCRIBE(ScreenBlocker)
{
    Base<Component>();
    FIELDS(Panel, Button);
}
