/*
 * Covers the characters and their outfits, the customers' names, the occasions, and the characters
 * the player has or has unlocked. Outfits are put together from character_item rows matched with
 * items, and GetItemListForCharacter decides whose outfit the avatar gets. Unlocks exist both as
 * rows and in a map held in _state; adding and removing change the row first and the map after it,
 * so the two stay in step.
 */
#include "player/UserDataService.State.h"

#include "data/IEquipableAsset.h"
#include "data/boutique/CustomerName.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/CharacterItem.h"
#include "data/catalogue/Item.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserUnlockCharacter.h"
#include "foundation/config/ABTestService.h"
#include "player/GameServices.h"
#include "runtime/ObservableList.h"
#include "runtime/time/Clock.h"
#include "services/platform/SystemInfo.h"

namespace {

/// Whose outfit the avatar starts with in group B of the test.
constexpr int NewYouCharacterId = 190;

// The first tier whose bound lies above the given memory wins, so the bounds must rise. 2000
// passes 600 and 1500 and stops at 2500, giving 12; exactly 600 is no longer below the first bound
// and gives 9.
int MaxCharactersForMemory(int megabytes)
{
    static constexpr std::pair<int, int> Tiers[] = {{600, 6}, {1500, 9}, {2500, 12}, {3500, 15}, {4500, 18}};
    for (const auto& [below, count] : Tiers) {
        if (megabytes < below)
            return count;
    }
    return 12;
}

/// Customers get their faces at random.
bool IsCustomerFace(const DB::Character& character, const DB::Item& item)
{
    return character.CharacterType == DB::CharacterType::Customer && item.IsJsonAsset() &&
           item.JsonType == Vessa::Vorn::JsonType::FaceShape;
}

}

const RowList<DB::Character>& UserDataService::CharacterList()
{
    return _state->All(_state->Characters);
}

Ptr<DB::Character> UserDataService::GetCharacter(int characterId)
{
    return FindRow(CharacterList(), &DB::Character::CharacterId, characterId);
}

Ptr<DB::Character> UserDataService::GetCharacterByName(std::string_view name)
{
    return FindRow(CharacterList(), &DB::Character::Name, name);
}

const OrderedMap<int, RowList<DB::Item>>& UserDataService::CharacterItemList()
{
    // Read before the characters' outfits are there, nothing is kept.
    return _state->OnceFound(_state->CharacterItems, [&] {
        // Not through ItemList, whose failure would be kept here as outfits without items.
        const auto& items = _state->All("DB-ItemList", _state->Items, &DB::Item::ItemId);
        OrderedMap<int, RowList<DB::Item>> outfits;
        for (const auto& row : GetFullCharacterItemList()) {
            // The entry is made before the item is checked, so a character whose items are all
            // missing still gets an outfit, an empty one.
            auto& outfit = outfits[row->CharacterId];
            const auto item = items.ValueOr(row->ItemId);
            if (!item)
                Log::Info("asset.ItemId is null: {}", row->ItemId);
            else if (!IsCustomerFace(*GetCharacter(row->CharacterId), *item))
                outfit.push_back(item);
        }
        return outfits;
    });
}

// The subquery leaves out rows whose character does not exist. CharacterItemList relies on that
// when it dereferences GetCharacter for a row.
RowList<DB::CharacterItem> UserDataService::GetFullCharacterItemList()
{
    return _state->SourceOf<DB::CharacterItem>()->Query<DB::CharacterItem>(
        "SELECT * FROM character_item WHERE character_id IN (SELECT character_id FROM character);");
}

// The test concerns the avatar alone: in group B it gets the outfit stored for character 190,
// while other characters are looked up under their own id.
RowList<DB::Item> UserDataService::GetItemListForCharacter(int characterId)
{
    // The id is compared first, so the test group is not asked for when the character is not the
    // avatar.
    const bool isNewYou =
        characterId == DB::Character::YouCharacterId && GameServices::IsInTestGroupB(ABTestGroup::NUXNewYou);
    return CharacterItemList().ValueOr(isNewYou ? NewYouCharacterId : characterId);
}

const RowList<DB::CustomerName>& UserDataService::CustomerNameList()
{
    return _state->All(_state->CustomerNames);
}

// The name list must hold at least one row, because the picked row is dereferenced at once.
std::string UserDataService::GetRandomCustomerName()
{
    return Random::Shared().Pick(CustomerNameList())->Name;
}

// The lower limit wins: 2000 megabytes allow 12, so a level with 8 customers per minute gives 8
// and one with 20 gives 12. Without a level configuration memory decides alone.
int UserDataService::GetMaxCharacter()
{
    const int byMemory = MaxCharactersForMemory(Vessa::SystemInfo::SystemMemorySize());
    const Ptr<DB::LevelConfig> level = CurrentLevelConfig();
    return level ? std::min(byMemory, level->CustomersPerMinute) : byMemory;
}

const RowMap<DB::Occasions>& UserDataService::OccasionDictionary()
{
    return _state->All(_state->Occasions, &DB::Occasions::OccasionId);
}

RowList<DB::Occasions> UserDataService::OccasionList()
{
    return OccasionDictionary().Values();
}

Ptr<DB::Occasions> UserDataService::GetOccasion(int occasionId)
{
    return OccasionDictionary().ValueOr(occasionId);
}

// Returned by reference from behind a held pointer, so callers share one list and see each other's
// changes.
ObservableList<Ptr<DB::UserCharacter>>& UserDataService::UserCharacterList()
{
    return *_state->Once(_state->UserCharacters, [&] {
        const VantorAutoProfiler sample("DB-UserCharacterList", true);
        const auto characters = Table<DB::UserCharacter>().ToList();
        // The link to the catalogue is set here, once per loaded row; it is null when the
        // catalogue has no such character.
        for (const auto& character : characters)
            character->Character = GetCharacter(character->CharacterId);
        return New<ObservableList<Ptr<DB::UserCharacter>>>(characters);
    });
}

Ptr<DB::UserCharacter> UserDataService::GetUserCharacter(int userCharacterId)
{
    return FindRow(UserCharacterList(), &DB::UserCharacter::UserCharacterId, userCharacterId);
}

Ptr<DB::UserCharacter> UserDataService::GetUserCharacterByCharacterId(int characterId)
{
    return FindRow(UserCharacterList(), &DB::UserCharacter::CharacterId, characterId);
}

// The key is UnlockId, in which AddUserUnlockCharacter stores the character's id, so the methods
// below can look up by character.
const RowMap<DB::UserUnlockCharacter>& UserDataService::UserUnlockCharacterDict()
{
    return _state->Once(_state->CharacterUnlocks, [&] {
        return MapRows(Table<DB::UserUnlockCharacter>().ToList(), &DB::UserUnlockCharacter::UnlockId);
    });
}

Ptr<DB::UserUnlockCharacter> UserDataService::getUserUnlockCharacterByUnlockId(int characterId)
{
    return UserUnlockCharacterDict().ValueOr(characterId);
}

// Asks only whether there is a row; its State plays no part.
bool UserDataService::HasUserUnlockCharacter(int characterId)
{
    return UserUnlockCharacterDict().contains(characterId);
}

// A second call for the same character changes nothing, so the State already reached is kept.
void UserDataService::AddUserUnlockCharacter(int characterId)
{
    if (HasUserUnlockCharacter(characterId))
        return;
    const auto unlock = New<DB::UserUnlockCharacter>();
    unlock->UnlockId = characterId;
    unlock->State = DB::UserUnlockCharacter::Active;
    unlock->Create();
    // Added straight to the held map, which the check at the top has already asked for; otherwise
    // the new unlock would not be found there.
    _state->CharacterUnlocks.Value.Add(characterId, unlock);
}

void UserDataService::RemoveUserUnlockedCharacter(int characterId)
{
    if (const auto unlock = getUserUnlockCharacterByUnlockId(characterId)) {
        unlock->Remove();
        // The map has to lose the entry too, or HasUserUnlockCharacter would go on answering true.
        _state->CharacterUnlocks.Value.erase(characterId);
    }
}

// This and the three updates below need a character that is already unlocked, since the row is
// used without a null test.
void UserDataService::UpdateUnlockedCharacterState(int characterId, int state)
{
    getUserUnlockCharacterByUnlockId(characterId)->UpdateState(state);
}

void UserDataService::UpdateUnlockedCharacterBoutiqueId(int characterId, int boutiqueId)
{
    getUserUnlockCharacterByUnlockId(characterId)->UpdateBoutiqueId(boutiqueId);
}

void UserDataService::UpdateUnlockedCharacterStateEndDate(int characterId, DateTime stateEndDate)
{
    getUserUnlockCharacterByUnlockId(characterId)->UpdateStateEndDate(stateEndDate);
}

// Counts from the present moment and not from the previous end date: 1.5 hours set at 12:00 end at
// 13:30.
void UserDataService::UpdateUnlockedCharacterStateEndDateByDuration(int characterId, float hours)
{
    UpdateUnlockedCharacterStateEndDate(characterId, Clock::Now().AddHours(hours));
}
