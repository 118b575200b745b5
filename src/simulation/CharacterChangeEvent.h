#pragma once

#include "runtime/Signal.h"
#include "world/ChangeHub.h"

struct CharacterCollectionViewChangeModeMessage;

/// Tells, by the id of its definition, that a character has been put into Move mode.
class CharacterChangeEvent : public ChangeHub {
public:
    CharacterChangeEvent();

    void Dispose() { _modeChanges.Reset(); }

private:
    void OnChangeMode(const CharacterCollectionViewChangeModeMessage& message);

    Subscription _modeChanges;
};
