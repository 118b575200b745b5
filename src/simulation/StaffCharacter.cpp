/*
 * Builds a staff figure from the player's saved data and hands out its tasks in order. The saved
 * outfit worn at birth and the later ones given to `SyncItems` pass through the same filter before
 * the base class puts them on.
 */
#include "simulation/StaffCharacter.h"

#include "data/catalogue/Item.h"
#include "data/user/UserCharacter.h"
#include "player/UserDataService.h"
#include "simulation/CharacterService.h"
#include "simulation/staff/StaffTask.h"

namespace Korrin::Services {

StaffCharacter::StaffCharacter(const Ptr<DB::UserCharacter>& userCharacter, const Spawner& spawner,
                               Handle<AssetVornService> packages, const Ptr<::UserDataService>& player, Quality quality,
                               bool compressBodyTexture)
    : QoxaCharacter(CharacterType::Staff, spawner, player->GetCharacter(userCharacter->CharacterId), packages, quality,
                    {}, compressBodyTexture),
      UserCharacter(userCharacter)
{
    const auto defaults = player->GetItemListForCharacter(userCharacter->CharacterId);
    DefaultItems.assign(defaults.begin(), defaults.end());
    // `Dress` is the base's own, so the outfit is filtered before the call.
    Dress(WornInBoutique(CharacterService::GetOutfit(*player, userCharacter->CharacterId)));
}

ItemList StaffCharacter::WornInBoutique(ItemList items)
{
    // The null test comes first because the category is read through the pointer.
    std::erase_if(items, [](const Ptr<DB::Item>& item) {
        return !item || ::UserDataService::ExcludeInBoutiqueMode(item->CategoryId);
    });
    return items;
}

Vessa::Vorn::CosmeticPart StaffCharacter::SyncItems(const ItemList& items, bool refreshAllMaterial)
{
    return QoxaCharacter::SyncItems(WornInBoutique(items), refreshAllMaterial);
}

void StaffCharacter::SetStaffTasks(std::vector<Ptr<StaffTask>> tasks)
{
    _tasks = std::move(tasks);
    _nextTask = 0;
}

Ptr<StaffTask> StaffCharacter::GetNextStaffTask()
{
    // With two tasks the calls give the first, the second and then null; the index stays at 2
    // until a new list resets it.
    return _nextTask < _tasks.size() ? _tasks[_nextTask++] : nullptr;
}

}
