// What the lower layers ask of the game, which they may not name: it is handed to them as the library loads, before
// any of them can ask.

#include "bundles/BundleUpdateServiceConfiguration.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/ResourcesManager.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "controller/GameController.h"
#include "data/IUserDataLookup.h"
#include "data/RowServices.h"
#include "features/contests/ContestService.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/store/QoxaBooster.h"
#include "foundation/binding/NotifyPropertyBase.h"
#include "foundation/config/ABTestSetting.h"
#include "foundation/diagnostics/CrashTrail.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/time/GameTime.h"
#include "foundation/time/TimeManager.h"
#include "net/NetworkManager.h"
#include "player/GameServices.h"
#include "player/MenuServices.h"
#include "player/UserDataService.h"
#include "runtime/formats/Json.h"
#include "services/analytics/VessaCrashReporter.h"
#include "simulation/CharacterQueue.h"
#include "social/DynamoDBService.h"
#include "ui/framework/light/BindingManager.h"
#include "ui/framework/viewmodels/LoadingStatus.h"
#include "ui/mainmenu/IMainMenu.h"

namespace {

using Vessa::Diagnostics::CrashTrail;
using Vessa::Diagnostics::VessaCrashReporter;

// Folds the service's status and date into one optional, so that GameTime needs to know neither
// DynamoDBService nor LoadingStatus. A status other than SUCCESS gives nullopt, and the date that
// came with it is dropped.
void AskServerTime(std::function<void(std::optional<DateTime>)> answer)
{
    // The callback owns the moved function, so the answer can still be delivered after
    // AskServerTime has returned.
    DynamoDBService::GetServerTime([answer = std::move(answer)](LoadingStatus status, DateTime date) {
        answer(status == LoadingStatus::SUCCESS ? std::optional(date) : std::nullopt);
    });
}

// The counterpart for TimeManager. It asks NetworkManager, whose own Status type is compared here
// in place of LoadingStatus.
void AskNetworkTime(std::function<void(std::optional<DateTime>)> answer)
{
    using newframework::NetworkManager;
    NetworkManager::Instance()->AskFromTime([answer = std::move(answer)](NetworkManager::Status status, DateTime date) {
        answer(status == NetworkManager::Status::SUCCESS ? std::optional(date) : std::nullopt);
    });
}

// Builds the table of functions through which the data rows reach the game's services. Building it
// runs none of them: the lookups sit inside the lambdas, so a service made after the library has
// loaded is still found.
RowServices GameRowServices()
{
    // Designated initializers have to follow the order in which RowServices declares its fields,
    // so a new entry goes in at its field's place, not simply at the end.
    return {
        .ContestLockTime = []() -> std::optional<TimeSpan> {
            // Without a contest service the answer is nullopt, which a caller can tell from a lock
            // time of zero.
            const auto contests = GameServices::Contests();
            return contests ? std::optional(contests->MaxDressupObjCountdownTime()) : std::nullopt;
        },
        .DownloadStatus =
            [](const std::string& name) {
                return UserBundleDownloadInfoController::Instance()
                    ->GetUserBundleDownloadInfoByBundleInfoName(name)
                    .Status;
            },
        .OutdatedBundleZips =
            [](const std::string& fileName) { return NewBundleUpdateService::GetOutdatedBundleZipName("", fileName); },
        .LoadAssets =
            [](const RowServices::Names& bases, const RowServices::Names& names, std::function<void(bool)> done) {
                ResourcesManager::Instance()->Load(bases, names, std::move(done));
            },
        .FurnitureDownloadPath =
            [] {
                // Without a controller the path comes back empty, so the caller has to allow for
                // that.
                const auto game = GameController::Instance();
                return game ? game->FurnitureDownloadPath : std::string();
            },
        .BoosterBonusText = [](int boosterId) { return New<QoxaBooster>(boosterId)->GetBonusText(); },
        .BoosterIconName = [](int boosterId) { return New<QoxaBooster>(boosterId)->IconName(); },
        .NewCharacterQueue = [] { return New<CharacterQueue<CharacterAIModelComponent>>(); },
        .IsQuestDone =
            [](Korrin::Services::QuestService& questService, int questId) {
                // An id that yields no quest counts as not done. Either flag is enough: a quest
                // for which IsFinished() is false but IsRewarded() is true still counts as done.
                const auto quest = questService.GetQuest(questId);
                return quest && (quest->IsFinished() || quest->IsRewarded());
            },
    };
}

/// The main menu as the player's data reaches it: each call finds the menu anew, for it closes and opens again with
/// the game.
MenuServices GameMenuServices()
{
    // While the menu is closed, the reads give false or 0 and the writes are dropped, not kept for
    // the next menu. A tick count of 0 can therefore also mean that there is no menu; IsOpen tells
    // the two cases apart.
    return {
        .IsOpen = [] { return GameServices::MainMenu() != nullptr; },
        .IsFirstLaunch =
            [] {
                const auto menu = GameServices::MainMenu();
                return menu && menu->isFirstLaunch;
            },
        .ShownOfferTicks =
            [] {
                const auto menu = GameServices::MainMenu();
                return menu ? menu->AdsOfferRemainingGameTime.Get() : 0;
            },
        .SetShownOfferTicks =
            [](int ticks) {
                if (const auto menu = GameServices::MainMenu())
                    menu->AdsOfferRemainingGameTime = ticks;
            },
        .NextOfferTicks =
            [] {
                const auto menu = GameServices::MainMenu();
                return menu ? menu->NextAdsOfferRemainingGameTime.Get() : 0;
            },
        .SetNextOfferTicks =
            [](int ticks) {
                if (const auto menu = GameServices::MainMenu())
                    menu->NextAdsOfferRemainingGameTime = ticks;
            },
        .OfferDrawn =
            [] {
                // Called for its effect on the menu: whatever it returns is not passed on.
                if (const auto menu = GameServices::MainMenu())
                    menu->HasAdsOffer();
            },
        .LoadBoutiqueSlot =
            [](int boutiqueId, const std::string& furniture) {
                if (const auto menu = GameServices::MainMenu())
                    menu->ShowFullScreenLoadingPanel(LoadType::LOAD_BOUTIQUE_SLOT, boutiqueId, {}, furniture);
            },
    };
}

// Nothing reads this value; its initializer is what counts, as it runs the lambda once during
// static initialization. The order of such initializers across files is not fixed, so whatever the
// setters store into must be usable by then. This file offers no name to others, so in a static
// archive the linker would have no reason to pull it in.
[[maybe_unused]] const bool handedOver = [] {
    Vessa::GameTime::SetSources({
        .FakeServerTime =
            [] {
                const auto controller = GameController::Instance();
                return controller ? controller->FakeServerTime : std::string();
            },
        .AskServerTime = AskServerTime,
    });
    TimeManager::SetNetworkSource(AskNetworkTime);
    // The sampler's End carries only a tag, so the second argument of EndProfile is fixed at false
    // here.
    VantorAutoProfiler::SetSampler({
        .Start = [](const std::string& tag) { GameController::StartProfile(tag); },
        .End = [](const std::string& tag) { GameController::EndProfile(tag, false); },
    });
    CrashTrail::SetSinks({
        .BreadCrumb = VessaCrashReporter::StaticLogBreadCrumbs,
        .Report = VessaCrashReporter::StaticLogSendEvent,
        .Event = VessaCrashReporter::StaticSendEvent,
    });
    // Instance() is called at each lookup and not while the library loads, so handing the source
    // over does not itself ask for the configuration.
    Korrin::Services::ABTestSetting::SetConfigSource([](const std::string& settingConfig) {
        return Vessa::WebService::BundleUpdateServiceConfiguration::Instance()->TryGetValue(settingConfig);
    });
    NotifyPropertyBase::SetBindingLookup(
        [](const std::type_info& widgetClass) { return BindingManager::Instance().Find(widgetClass); });
    // The return type is spelled out so that the UserDataService pointer converts to one of the
    // interface.
    IUserDataLookup::SetSource([]() -> Ptr<IUserDataLookup> { return UserDataService::Instance(); });
    // Here the two functions are called at once, but they only fill tables with lambdas; no menu
    // or service is touched yet.
    RowServices::Set(GameRowServices());
    MenuServices::Set(GameMenuServices());
    return true;
}();

}
