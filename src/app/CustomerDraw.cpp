/*
 * Picks customers and occasions at random, in proportion to weights in the game data. Each draw
 * first filters the player's lists down to what may appear in this boutique now, through MayCome
 * for characters and IsOpen for occasions, and then hands the rest to WeightedPick. Nothing is
 * stored between draws, so the list of present customers is as old as the object itself.
 */
#include "app/CustomerDraw.h"

#include "data/boutique/Occasions.h"
#include "data/catalogue/Character.h"
#include "data/quests/Quest.h"
#include "data/quests/Task.h"
#include "data/user/UserData.h"
#include "data/user/UserUnlockCharacter.h"
#include "foundation/extensions/CollectionExtensions.h"
#include "player/UserDataService.h"
#include "runtime/time/Clock.h"

using DB::CharacterType;

namespace {

// Walks the range, taking each weight off a random number until it falls below zero. With weights
// 2, 0 and 3 the number is 0 to 4: 0 and 1 pick the first element, 2 to 4 the third, and a weight
// of 0 is never reached. An empty range, or one whose weights are all 0, gives a default element.
template <class Range, class Weight> ElementOf<Range> WeightedPick(const Range& range, Weight weight)
{
    int remaining = Random::Shared().Next(std::max(Sum(range, weight), 0));
    return FirstOrDefault(range, [&](const auto& element) { return (remaining -= std::invoke(weight, element)) < 0; });
}

}

CustomerDraw::CustomerDraw(Ptr<UserDataService> player, int boutiqueId, std::vector<int> presentIds)
    : _player(std::move(player)), _boutiqueId(boutiqueId), _presentIds(std::move(presentIds))
{
}

// A variable of 0 means that the task names no character or no occasion, so that test is skipped.
bool CustomerDraw::CanServe(const DB::Task& task) const
{
    if (task.VariableX != 0 && !MayCome(task.VariableX))
        return false;
    if (task.VariableZ != 0 && !IsOpen(_player->GetOccasion(task.VariableZ)))
        return false;
    return _player->HasQuest(task.QuestId) && IsHere(_player->GetQuest(task.QuestId)->BoutiqueId);
}

CustomerDraw::Visit CustomerDraw::Shopper() const
{
    return {DrawCharacter(&DB::Character::SpawnWeight), nullptr};
}

// The character is drawn by assist weight, and then a roll decides whether one of her own
// occasions is tried first. When none of those is open, the general draw steps in.
CustomerDraw::Visit CustomerDraw::ShopperInNeed() const
{
    const auto character = DrawCharacter(&DB::Character::AssistWeight);
    if (!character)
        return {};
    const bool prefers = character->PreferredOccasionChance >= Random::Shared().Range(0.0f, 1.0f);
    const auto preferred = prefers ? DrawPreferredOccasion(*character) : nullptr;
    return {character, preferred ? preferred : DrawOccasion()};
}

// An id named by the task is looked up without asking MayCome or IsOpen, so CanServe should have
// agreed to the task beforehand.
CustomerDraw::Visit CustomerDraw::ShopperFor(const DB::Task& task) const
{
    return {task.VariableX > 0 ? _player->GetCharacter(task.VariableX) : DrawCharacter(&DB::Character::AssistWeight),
            task.VariableZ > 0 ? _player->GetOccasion(task.VariableZ) : DrawOccasion()};
}

Ptr<DB::Character> CustomerDraw::AnyStarter(UserDataService& player)
{
    return IEnumerableExtensions::GetRandomElement(Filter(player.CharacterList(), [](const auto& character) {
        return character->CharacterType == CharacterType::Customer && character->UnlockLevel == 1;
    }));
}

Ptr<DB::Character> CustomerDraw::Starter() const
{
    const auto absent = Filter(_player->CharacterList(), [this](const auto& character) {
        return character->CharacterType == CharacterType::Customer && character->UnlockLevel == 1 &&
               !IsPresent(character->CharacterId);
    });
    return absent.empty() ? AnyStarter(*_player) : IEnumerableExtensions::GetRandomElement(absent);
}

bool CustomerDraw::IsPresent(int characterId) const
{
    return Contains(_presentIds, characterId);
}

bool CustomerDraw::MayCome(int characterId) const
{
    // The unlock record is fetched further down, after the test that the player has one.
    const auto definition = _player->GetCharacter(characterId);
    const bool unique = definition && definition->CharacterType == CharacterType::UniqueCustomer;
    if ((unique && IsPresent(characterId)) || !_player->HasUserUnlockCharacter(characterId))
        return false;
    const auto unlock = _player->getUserUnlockCharacterByUnlockId(characterId);
    // The end of a timed stay is kept in the device's local time, as the quest that grants the stay writes it.
    const DateTime end = unlock->StateEndDate;
    return unlock->State == DB::UserUnlockCharacter::Active && IsHere(unlock->BoutiqueId) &&
           (end == DateTime::MinValue() || end >= Clock::Now());
}

bool CustomerDraw::IsOpen(const Ptr<DB::Occasions>& occasion) const
{
    if (!occasion || !IsHere(occasion->BoutiqueId))
        return false;
    // Either the level opens the occasion or the player's own unlock does. One of level 5 that
    // does not start deactivated opens at level 5, and before that just for a player who unlocked
    // it.
    return (_player->UserData()->UserLevel >= occasion->Level && !occasion->StartsDeactivated) ||
           _player->HasUserUnlockItem(*occasion);
}

Ptr<DB::Character> CustomerDraw::DrawCharacter(int DB::Character::* weight) const
{
    const int level = _player->UserData()->UserLevel;
    const auto isCandidate = [&](const Ptr<DB::Character>& character) {
        // Unique customers have no level test here; an ordinary one also needs the player to have
        // reached her spawn level.
        const bool shops = character->CharacterType == CharacterType::UniqueCustomer ||
                           (character->CharacterType == CharacterType::Customer && level >= character->SpawnLevel);
        return shops && MayCome(character->CharacterId);
    };
    return WeightedPick(Filter(_player->CharacterList(), isCandidate), weight);
}

Ptr<DB::Occasions> CustomerDraw::DrawOccasion() const
{
    return WeightedPick(Filter(_player->OccasionList(), [&](const auto& occasion) { return IsOpen(occasion); }),
                        &DB::Occasions::Weight);
}

Ptr<DB::Occasions> CustomerDraw::DrawPreferredOccasion(const DB::Character& character) const
{
    struct Preference {
        int OccasionId = 0;
        int Weight = 0;
    };
    const std::vector<Preference> preferences{{character.Occasion1, character.Weight1},
                                              {character.Occasion2, character.Weight2},
                                              {character.Occasion3, character.Weight3},
                                              {character.Occasion4, character.Weight4},
                                              {character.Occasion5, character.Weight5}};
    // Unused slots have weight 0 and drop out here, so whatever is left has a positive weight to
    // draw by.
    const auto open = Filter(preferences, [&](const Preference& preference) {
        return preference.Weight > 0 && IsOpen(_player->GetOccasion(preference.OccasionId));
    });
    // The empty case is caught first, because WeightedPick would return a default Preference with
    // occasion id 0.
    return open.empty() ? nullptr : _player->GetOccasion(WeightedPick(open, &Preference::Weight).OccasionId);
}
