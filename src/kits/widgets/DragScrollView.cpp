/*
 * Describes the component and its Target to reflection, without behaviour.
 */
#include "kits/widgets/DragScrollView.h"

#include "kits/widgets/ScrollView.h"
#include "runtime/reflection/Describe.h"

DESCRIBE(Ui::DragScrollView)
{
    Base<Component>();
    FIELDS(Target);
}
