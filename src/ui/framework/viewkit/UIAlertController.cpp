/*
 * Makes an alert from a template with its texts and style filled in, and on disposal empties the
 * lists that callers filled.
 */
#include "ui/framework/viewkit/UIAlertController.h"

#include "engine/resources/Resources.h"
#include "runtime/reflection/Describe.h"

namespace ViewKit {

Handle<UIAlertController> UIAlertController::Create(std::string_view resourcePath, std::string title,
                                                    std::string message, UIAlertControllerStyle preferredStyle)
{
    const auto controller =
        Instantiate(Resources::Require<SceneObject>(resourcePath), Vector3::Zero, Quaternion::Identity)
            ->GetOrAddComponent<UIAlertController>();
    controller->Title = std::move(title);
    controller->Message = std::move(message);
    controller->PreferredStyle = preferredStyle;
    return controller;
}

// Dropping the actions also releases whatever their handlers captured. The base class comes last,
// when the lists are already empty.
void UIAlertController::Dispose()
{
    Actions.clear();
    Icons.clear();
    TextFields.clear();
    UIViewController::Dispose();
}

}

DESCRIBE(ViewKit::UIAlertController)
{
    Base<ViewKit::UIViewController>();
}
