/*
 * Answers the back key with at most one button, taking the list's order as priority. Buttons that
 * could not be pressed are passed over, and false leaves the key to the caller.
 */
#include "ui/framework/widgets/BackKey.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventListener.h"

bool BackKey::PressFirstShown(const std::vector<Handle<Ui::Button>>& buttons)
{
    for (const auto& button : buttons) {
        if (!button || !button->GetObject()->IsActiveInHierarchy() || !button->IsEnabled() || !button->IsInteractable())
            continue;
        // Returns rather than continues, so that a blocked first button also keeps those after it
        // from being pressed.
        if (const auto collider = button->GetObject()->GetComponent<BoxCollider>(); collider && !collider->IsEnabled())
            return true;
        button->OnClick();
        if (const auto listener = button->GetObject()->GetComponent<Ui::EventListener>())
            listener->OnClick();
        return true;
    }
    return false;
}
