/*
 * Carries the stored remote tables into the running game, mainly into fields of GameController,
 * with one reader function for each entry of the Block lists. ApplyBlocks looks a table up by
 * name, skips it when it is absent and calls its reader inside Guarded, so an exception ends that
 * reader alone and the next block still runs. The order in Apply is fixed: the first tables, the
 * daily report, the A/B tests, then the later tables, where the general table comes up again. A
 * reader that returns early leaves what an earlier reading set.
 */
#include "app/boot/BootConfiguration.h"

#include "app/ConfigTable.h"
#include "controller/GameController.h"
#include "foundation/config/ABTestService.h"
#include "foundation/config/ABTestSetting.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/platform/FrameplayController.h"
#include "services/platform/SystemInfo.h"
#include "services/platform/VersionController.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

#include <functional>
#include <span>

using Vessa::SystemInfo;
using Key = UserConfigKey;

namespace {

// The game goes unused here: the parameter is there so that the function fits Block::Read.
void ReadSocialVersions(const ConfigTable& table, GameController&)
{
    BaseViewModel::VersionController()->UpdateFromConfigJson(table.AsJson());
}

void ReadAssetIconLabel(const ConfigTable& table)
{
    // The label goes to the user settings, not into the game. When the table lacks the key,
    // nothing is written and the label set before stays.
    if (table.Has(Key::AssetIconLabel))
        UserConfigService::Instance()->SetString(Key::AssetIconLabel, table.Text(Key::AssetIconLabel));
}

/// The first keys of the general table, which its second reading applies again.
void ReadGeneralStart(const ConfigTable& table, GameController& game)
{
    ReadAssetIconLabel(table);
    table.Read(Key::FurnitureDownloadPath, game.FurnitureDownloadPath);
    table.Read(Key::Enable2018Xmas, game.Is2018XmasEnabled);
    table.Read(Key::Clear2018Xmas, game.Is2018XmasClearBoutiqueEnabled);
    table.Read(Key::SpawnCustomerExtraTimer, game.SpwanCustomerExtraTimer);
}

void ReadGeneral(const ConfigTable& table, GameController& game)
{
    ReadGeneralStart(table, game);
    // Assigned, not appended: after a restore the configuration is read a second time.
    game.UpdateQuestRewardIds = table.Numbers(Key::UpdateQuestRewardIds);
    game.UpdateRewardDealSetIds = table.Numbers(Key::UpdateRewardDealSetIds);
    // Only a yes in the table acts: otherwise neither `Disable` nor the controller is touched.
    // `Disable` is lowered before Init runs.
    if (table.SaysTrue(Key::EnableFrameplay)) {
        FrameplayController::Instance()->Disable = false;
        FrameplayController::Instance()->Init();
    }
    // These three can only be raised here: `|=` keeps a switch that is already on, so a later
    // reading that no longer says true does not turn it off.
    game.EnableProfileClientButton |= table.SaysTrue(Key::EnableProfileClient);
    game.CheckStaffWearSkinColor |= table.SaysTrue(Key::EnableCheckStaffWearSkinColor);
    game.CheckFuturePackItem |= table.SaysTrue(Key::EnableCheckFuturePackItem);
    table.Read(Key::TextureQualityControl, game.TextureQualityControl);
    table.Read(Key::EnableChallengeAlgorithm, game.EnableNewChallengeAlgorithm);
    table.Read(Key::EnableGooglePlayGameButton, game.EnableGooglePlayGameButton);
}

/// The general table's second reading, which also applies again what a malformed value may have cut off in the first.
void ReadLimitAndPicture(const ConfigTable& table, GameController& game)
{
    // Only a whole number above zero counts. "25" sets the limit to 25 and turns its use on; "0",
    // "-3" or a text that is no number skips both lines, so a limit taken earlier stays in force.
    if (const int limit = TryParseInt(table.Text(Key::CustomerSpawnLimit)).value_or(0); limit > 0) {
        game.CustomerSpawnLimit = limit;
        game.UseCustomerSpawnLimit = true;
    }
    ReadGeneralStart(table, game);
    table.Read(Key::TextureQualityControl, game.TextureQualityControl);
    if (table.Has(Key::LoadingScreen))
        game.UpdateLoadingScreen(table.Text(Key::LoadingScreen));
}

void ReadDailyItems(const ConfigTable& table, GameController& game)
{
    // Read ahead of the early return, so that the switch is taken from a disabled table too; the
    // brand and the files then keep their earlier values.
    table.Read("enabled", game.DailyItemUIEnable);
    if (!table.IsEnabled())
        return;
    game.DailyItemUIBrandId = ParseInt(table.Text("brandId"));
    game.DailyItemImageFilesList = table.Texts("files");
}

// `Ids` and `Date` are pointers to members of GameController, fixed at compile time. Each use in
// LaterBlocks thus becomes a plain function of the type that Block::Read holds, and one body
// serves quests, special deals and collections.
template <auto Ids, auto Date> void ReadExtension(const ConfigTable& table, GameController& game)
{
    if (!table.IsEnabled())
        return;
    game.*Ids = table.Numbers("ids");
    game.*Date = DateTime::Parse(table.Text("date"));
}

// Gives the feature to the devices whose number lies below the share: with "30", number 29 has it
// and number 30 does not. The result is assigned either way, so a lowered share takes the feature
// away again. Without a readable number `feature` keeps its value.
void ReadRollout(const ConfigTable& table, const GameController& game, bool& feature)
{
    if (const auto share = TryParseInt(table.Text("rollout_control")))
        feature = game.DeviceIdNum() < *share;
}

void ReadDailySpecials(const ConfigTable& table, GameController& game)
{
    if (table.SaysTrue("enabled"))
        ReadRollout(table, game, game.DailySpecialFeature);
}

void ReadVideoAdCustomer(const ConfigTable& table, GameController& game)
{
    if (!table.SaysTrue("enabled"))
        return;
    ReadRollout(table, game, game.EableVideoAdByRemote);
    // Assigned rather than raised, so an enabled table without a yes here turns the dialog off.
    game.EnableVideoAdDialog = table.SaysTrue("enable_dialog");
}

void ReadSocial(const ConfigTable& table, GameController& game)
{
    if (!table.IsEnabled())
        return;
    table.Read("is_maintain", game.IsMaintain);
    table.Read("social_msg", game.SocialMsg);

    const std::string device = SystemInfo::DeviceUniqueIdentifier();
    // A listed device is put under maintenance whatever "is_maintain" said above, which is why
    // this comes after that reading. The return keeps the rule below from switching the social
    // features on again.
    if (Contains(table.Texts("blocked_device_id"), device)) {
        game.IsMaintain = true;
        game.IsSocialFeatureEnabled = false;
        return;
    }
    // The third number of the version decides: for 2, 5, 12 it is 12, and "version_enable" must
    // then list "12". A development device passes whatever its version, and a table without
    // "version_enable" lets every version pass that was not stopped above.
    const int patch = Vessa::ApplicationDetails::CurrentDetails()->GetApplicationVersion().at(2);
    game.IsSocialFeatureEnabled = Contains(table.Texts("development_device"), device) || !table.Has("version_enable") ||
                                  Contains(table.Texts("version_enable"), std::to_string(patch));
}

struct Block {
    const char* Name;
    void (*Read)(const ConfigTable&, GameController&);
};

/// Before the attribution and the A/B tests.
constexpr Block FirstBlocks[] = {
    {"social_feature_config", ReadSocialVersions},
    {"general_setting", ReadGeneral},
};

constexpr Block LaterBlocks[] = {
    {"DailyItemSpecialUI", ReadDailyItems},
    {"ExtendQuestDate", ReadExtension<&GameController::ExtendQuestIds, &GameController::ExtendQuestDate>},
    {"ExtendSpecialDealDate",
     ReadExtension<&GameController::ExtendSpecialDealIds, &GameController::ExtendSpecialDealDate>},
    {"ExtendCollectionDate",
     ReadExtension<&GameController::ExtendCollectionIds, &GameController::ExtendCollectionDate>},
    {"general_setting", ReadLimitAndPicture},
    {"daily_limited_config", ReadDailySpecials},
    {"video_ad_customer", ReadVideoAdCustomer},
    {"social", ReadSocial},
};

constexpr Block SocialBlocks[] = {
    {"social_feature_config", ReadSocialVersions},
    {"social", ReadSocial},
};

// Nothing is rolled back: fields that `read` assigned before it threw keep their new values, and
// those after that point keep their old ones. Only exceptions derived from std::exception are held
// here.
void Guarded(const char* name, const std::function<void()>& read)
{
    try {
        read();
    } catch (const std::exception& error) {
        Log::Error("The remote setting \"{}\" is malformed: {}", name, error.what());
    }
}

void ApplyBlocks(std::span<const Block> blocks, GameController& game)
{
    for (const Block& block : blocks)
        Guarded(block.Name, [&] {
            // The lookup stands inside the guard too, so that an exception from it is logged under
            // the block's name like one from the reader.
            if (const auto table = ConfigTable::Named(block.Name))
                block.Read(table, game);
        });
}

void ReportFirstSessionOfDay()
{
    TenjinService::SendEvent("DailyFirstSession", 1);
    TenjinService::SendEvent("DeviceModel", SystemInfo::DeviceModel());
    TenjinService::SendEvent("GraphicsDeviceName", SystemInfo::GraphicsDeviceName());
    TenjinService::SendEvent("GraphicsDeviceType", SystemInfo::GraphicsDeviceType());
}

void SetUpABTestConfig(GameController& game)
{
    static constexpr std::pair<const char*, const char*> Tests[] = {
        {ABTestGroup::NUXNewYou, "NUXNewYou_setting"},
        {ABTestGroup::NUXInitCoin, "NUXInitCoin_setting"},
        {ABTestGroup::NuxInitGem, "NUXInitGem_setting"},
        {ABTestGroup::NUXFirstOrderTime, "NUXFirstOrderTime_setting"},
        {ABTestGroup::BundleLevel, "BundleLevel_setting"},
    };
    for (const auto& [group, key] : Tests) {
        // The pairs hold the group first, while the constructor takes the key first.
        Korrin::Services::ABTestSetting test(key, group);
        if (!test.InitSetting(*game.ABTestService))
            continue;
        // Sent only for a test whose InitSetting succeeded. A test group "X" with the user group
        // "B" is reported as "X_B".
        TenjinService::SendEvent(test.ABTestGroup + "_" + test.UserGroupName, 1);
        Korrin::Services::StatisticsService::Instance()->LogABTestGroup(test.ABTestGroup, test.UserGroupName);
    }
}

}

void BootConfiguration::Apply(GameController& game, bool isNewDay)
{
    ApplyBlocks(FirstBlocks, game);
    if (isNewDay)
        ReportFirstSessionOfDay();
    // One guard spans the whole loop: an exception in one test skips the tests after it, but the
    // later tables are still read.
    Guarded("A/B tests", [&] { SetUpABTestConfig(game); });
    ApplyBlocks(LaterBlocks, game);
}

void BootConfiguration::ApplySocial(GameController& game)
{
    ApplyBlocks(SocialBlocks, game);
}
