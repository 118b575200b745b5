/*
 * Brings an existing player's save up to date through upgrades that are each meant to run once.
 * Every upgrade has a key in the user config: if the key is there the upgrade is skipped,
 * otherwise it runs on the player's data and the key is written afterwards. An upgrade can
 * therefore run again if the game stops between the two, and should bear that.
 */
#include "controller/GameController.h"

#include "data/catalogue/Character.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserData.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "player/UserDataService.h"
#include "services/analytics/UserStatLogger.h"

namespace {

/// A make-up item, and the two that took its place.
struct SplitItem {
    int Old, First, Second;
};

constexpr SplitItem SplitItems[] = {
    {1452, 8575, 8684}, {1451, 8604, 8683}, {1448, 8602, 8681}, {1454, 8605, 8685}, {1457, 8668, 8676},
    {1453, 8666, 8674}, {1450, 8665, 8673}, {1456, 8667, 8675}, {1449, 8603, 8682}, {1455, 8606, 8686},
    {2367, 8607, 8687}, {2371, 8608, 8688}, {2372, 8669, 8677}, {2373, 8670, 8678}, {2374, 8671, 8679},
    {2375, 8672, 8680}, {2376, 8609, 8637}, {2377, 8610, 8638}, {2378, 8611, 8639}, {2368, 8612, 8640},
    {2369, 8613, 8641}, {2370, 8614, 8642}, {6630, 8615, 8643}, {6631, 8616, 8644}, {6632, 8617, 8645},
    {6633, 8576, 8654}, {6634, 8618, 8646}, {6635, 8619, 8647}, {6636, 8622, 8650}, {6637, 8623, 8651},
    {6734, 8620, 8648}, {6735, 8621, 8649}, {6736, 8624, 8652}, {6737, 8625, 8653}, {6738, 8626, 8689},
    {6739, 8627, 8690}, {6740, 8628, 8691}, {6741, 8629, 8692}, {7059, 8630, 8693}, {7060, 8631, 8694},
    {7061, 8632, 8695},
};

constexpr int OldStarterMakeUp = 1527;
constexpr int StarterMakeUp[] = {8013, 8319, 8696, 8698};
constexpr int OldLevelCap = 60;
constexpr float DollarsPerVipPoint = 0.1f;

void SplitMakeUp(UserDataService& player)
{
    // One commit: stopped part way, it ran again at the next start, found the old item's unlock gone and passed over
    // it, and the old item stayed worn.
    player.Atomically([&] {
        // For a player who owns 1452, items 8575 and 8684 are unlocked, then 1452 is locked again
        // and taken off. The two new items are not put on in its place. Players without the old
        // item are passed over.
        for (const SplitItem& item : SplitItems) {
            if (!player.HasUserUnlockItem(UnlockTypeEnum::Item, item.Old))
                continue;
            player.AddUserUnlockItem(UnlockTypeEnum::Item, item.First);
            player.AddUserUnlockItem(UnlockTypeEnum::Item, item.Second);
            player.RemoveUserUnlockedItem(UnlockTypeEnum::Item, item.Old);
            player.RemoveUserWornItem(item.Old);
        }
        // The return value tells whether the old item was being worn, so the four new ones are put
        // on only for players who wore it.
        if (player.RemoveUserWornItem(OldStarterMakeUp)) {
            for (const int itemId : StarterMakeUp)
                player.AddUserWormItem(DB::Character::YouCharacterId, itemId);
        }
        // Only a player at exactly level 60 is touched. If that level requires 5000 XP, the
        // player's XP becomes 4999, one point short of it.
        if (const auto row = player.UserData(); row && row->UserLevel == OldLevelCap) {
            row->UserXp = player.GetLevelConfig(OldLevelCap)->RequireXp - 1;
            row->Save();
        }
    });
}

void EstimateDollarsSpent(UserDataService& player)
{
    const int vipPoints = player.UserData()->UserVIP_Pt;
    // Fills in a total only where none is recorded, so a real amount is not overwritten. For
    // example, 250 VIP points are taken as 25 dollars.
    if (player.UserStatLogger()->TotalIAPUsd.Get() == 0 && vipPoints > 0)
        player.UserStatLogger()->TotalIAPUsd = static_cast<float>(vipPoints) * DollarsPerVipPoint;
}

}

void GameController::OnUpgrade()
{
    const auto once = [&](const char* key, auto upgrade) {
        if (UserConfigService::Instance()->HasKey(key))
            return;
        // std::invoke lets the same lambda take a free function and a member function of the
        // service.
        std::invoke(upgrade, *UserDataService);
        // Written after the upgrade has returned: if it throws, the key stays absent and the next
        // call of OnUpgrade tries again. Only the key's presence is checked, not its value.
        UserConfigService::Instance()->SetInt(key, 1);
    };
    once(UserConfigKey::makeup_upgrade_2_46, SplitMakeUp);
    once(UserConfigKey::bag_remove_2_58, &::UserDataService::RemoveUserCharacterWornBags);
    once(UserConfigKey::iap_usd_amount_2_73, EstimateDollarsSpent);
}
