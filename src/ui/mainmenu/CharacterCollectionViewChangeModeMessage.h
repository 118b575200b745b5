/*
 * Carries a request to switch the character collection to another mode, along with the character
 * it concerns. The factory functions pair the two: the normal mode takes no character, and the
 * others ask for one.
 */
#pragma once

#include "runtime/Enum.h"
#include "runtime/Ptr.h"

namespace Korrin::Services {
class QoxaCharacter;
}

enum class CharacterCollectionViewMode { None, Normal, Move, Assist, Advice };
DESCRIBE_ENUM(CharacterCollectionViewMode, None, Normal, Move, Assist, Advice)

struct CharacterCollectionViewChangeModeMessage {
    using Message = CharacterCollectionViewChangeModeMessage;
    using Mode = CharacterCollectionViewMode;
    using Subject = Ptr<Korrin::Services::QoxaCharacter>;

    /* The factories fill these fields by position, so their order matters. */
    Mode ChangeTo = Mode::Normal;
    Subject Character{};

    static Message ChangeToNormalMode() { return {}; }
    static Message ChangeToMoveMode(Subject character) { return {Mode::Move, std::move(character)}; }
    static Message ChangeToAssistMode(Subject character) { return {Mode::Assist, std::move(character)}; }
    static Message ChangeToAdviceMode(Subject character) { return {Mode::Advice, std::move(character)}; }
};
