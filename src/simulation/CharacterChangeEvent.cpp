#include "simulation/CharacterChangeEvent.h"

#include "kits/binding/Messenger.h"
#include "simulation/QoxaCharacter.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"

CharacterChangeEvent::CharacterChangeEvent()
    : ChangeHub("CharacterId"), _modeChanges(Messenger::Subscribe<CharacterCollectionViewChangeModeMessage>(
                                    this, &CharacterChangeEvent::OnChangeMode))
{
}

void CharacterChangeEvent::OnChangeMode(const CharacterCollectionViewChangeModeMessage& message)
{
    if (message.ChangeTo == CharacterCollectionViewMode::Move)
        Notify(message.Character->CharacterId());
}
