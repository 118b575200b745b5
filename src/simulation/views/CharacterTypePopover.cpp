/*
 * Keeps a marker visible just while its character is shown, and picks the marker's sprite once, at
 * binding.
 */
#include "simulation/views/CharacterTypePopover.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "simulation/QoxaCharacter.h"

void CharacterTypePopover::Bind(BindingSet<CharacterViewModel>& /*set*/)
{
    const auto model = ViewModel();
    if (!model || !model->Character)
        return;
    AddDisposable(model->Character->Show.Watch(Weak(this, &CharacterTypePopover::ShowWithCharacter)));
    // The watch is for later changes; this call sets the marker by the value Show has now.
    ShowWithCharacter();
    // IsYou is read only here, so a later change would keep the sprite.
    if (ArrowSprite)
        ArrowSprite->SetSpriteName(model->Character->IsYou() ? "staff" : "staff_b");
}

void CharacterTypePopover::ShowWithCharacter()
{
    // The marker hides with its character, and stays for the next one shown in its place.
    if (const auto model = ViewModel(); model && model->Character)
        GetObject()->SetActive(model->Character->Show);
}

DESCRIBE(CharacterTypePopover)
{
    Base<BaseView<CharacterViewModel>>();
    FIELDS(ArrowSprite);
}
