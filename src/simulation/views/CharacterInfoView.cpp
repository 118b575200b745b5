/*
 * Binds a character's name and dress-up button to the view model, and finds the character view
 * that the panel floats over. The panel holds no direct link to that view, so the lookup goes
 * through the transform it follows.
 */
#include "simulation/views/CharacterInfoView.h"

#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "simulation/CharacterService.h"
#include "simulation/views/CharacterView.h"
#include "ui/framework/widgets/UIFollow.h"

void CharacterInfoView::Bind(BindingSet<CharacterViewModel>& set)
{
    set.Text(NameLabel, &CharacterViewModel::CharacterDisplayName);
    // The button is used unchecked, which is why the optional references below leave it out.
    set.Active(DressupButton->GetObject(), &CharacterViewModel::CanDressUp);
    set.Click(DressupButton, &CharacterViewModel::ShowDressupViewCommand);
}

Handle<CharacterView> CharacterInfoView::CharacterView() const
{
    const auto follow = GetObject()->GetComponent<UIFollow>();
    const auto game = GameController::Instance();
    if (!follow || !follow->Target || !game || !game->CharacterService)
        return nullptr;
    // Views are matched by identity of their top transform; a panel following anything else yields
    // null.
    for (const auto& view : game->CharacterService->CharacterViewList)
        if (view && view->BoundsTop == follow->Target)
            return view;
    return nullptr;
}

DESCRIBE(CharacterInfoView)
{
    Base<BaseView<CharacterViewModel>>();
    FIELDS(NameLabel, StyleSprite, StyleScoreLabel, StyleLabel, DressupButton);
    Mark(OptionalReferences{{"StyleSprite", "StyleScoreLabel", "StyleLabel"}});
}
