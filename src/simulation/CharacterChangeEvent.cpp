/*
 * Turns the messenger's mode messages into notifications by character id, and finds the customer's
 * AI model under a character's figure.
 */
#include "simulation/CharacterChangeEvent.h"

#include "engine/scene/SceneObject.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/customers/CustomerAIModelComponent.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"
#include "world/FurnitureChangeEvent.h"

CharacterChangeEvent::CharacterChangeEvent() : ChangeHub("CharacterId")
{
    Subscribe<CharacterCollectionViewChangeModeMessage>(this, &CharacterChangeEvent::OnChangeMode);
}

Handle<CustomerAIModelComponent> CharacterChangeEvent::GetAI(const Korrin::Services::QoxaCharacter& character)
{
    const Handle<SceneObject> object = character.GetObject();
    return object ? object->GetComponentInChildren<CustomerAIModelComponent>(true) : nullptr;
}

// Defined here for the other class, so that both events share one lookup.
Handle<CustomerAIModelComponent> FurnitureChangeEvent::GetAI(const Korrin::Services::QoxaCharacter& character)
{
    return CharacterChangeEvent::GetAI(character);
}

void CharacterChangeEvent::OnChangeMode(const CharacterCollectionViewChangeModeMessage& message)
{
    // Modes other than Move are passed over. A Move message must carry a character, as its id is
    // read unchecked.
    if (message.ChangeTo == CharacterCollectionViewMode::Move)
        Notify(message.Character->CharacterId());
}
