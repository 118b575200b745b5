/*
 * Turns a click into a message to the target, or to its own object when none is set.
 */
#include "kits/widgets/ButtonMessage.h"

#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

namespace Ui {

void ButtonMessage::OnClick()
{
    (Target ? Target : GetObject())->SendMessage(FunctionName, GetObject());
}

} // namespace Ui

DESCRIBE(Ui::ButtonMessage)
{
    Base<Component>();
    FIELDS(Target, FunctionName);
}
