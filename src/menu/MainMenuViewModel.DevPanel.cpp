/*
 * Draws the developer panel of the main menu with an immediate-mode GUI: a button is drawn, tested
 * and answered in the same call, once per pass, so a tester method is both the window's layout and
 * its handlers. RegisterDeveloperPanel gives the host six such windows, which reach the view model
 * through weak references. What is typed stays between passes as text in DevPanel and turns into
 * numbers inside the handlers. Most actions then go straight to the game's services. The layout
 * picture and the backup restore finish later in callbacks, which may count on nothing from the
 * pass that began them.
 */
#include "menu/MainMenuViewModel.h"

#include "app/AppDelegate.h"
#include "app/Setup.h"
#include "app/boot/BackupFiles.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "characters/equipment/EquipmentController.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/economy/LevelConfig.h"
#include "data/economy/RewardDealSet.h"
#include "data/user/UserBoutiqueSlot.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "devtools/gui/DevGui.h"
#include "devtools/gui/DevManager.h"
#include "engine/Application.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "features/build/DecorateViewModel.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestStartedPanelViewModel.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/events/ChicChoiceService.h"
#include "features/events/MysteryService.h"
#include "features/orders/OrderViewModel.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassService.h"
#include "features/seasonpass/SeasonTasksController.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/settings/CustomerService.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "features/store/SpecialDealService.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/time/GameTime.h"
#include "foundation/time/TimeManager.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "net/HttpRequest.h"
#include "net/NetworkStatus.h"
#include "net/NetworkThreads.h"
#include "net/ServerSettings.h"
#include "player/UserDataService.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/GooglePlayGameServices.h"
#include "services/platform/PolljoyService.h"
#include "services/platform/ScreenCapturer.h"
#include "services/platform/VessaApplicationDetails.h"
#include "simulation/CharacterService.h"
#include "simulation/DialogCharacter.h"
#include "simulation/OrthographicCharacter.h"
#include "social/DynamoDBService.h"
#include "social/StandardCloudBackupManager.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/viewmodels/LoadingStatus.h"
#include "ui/mainmenu/BoutiqueLayoutPicture.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureMessages.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"
#include "world/furniture/FurnitureViewModel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

using namespace Korrin::Services;
using Vessa::UserService::StandardCloudBackupManager;

namespace {

constexpr float ButtonHeight = 50;

// The controller must exist before a tester window is drawn, since the pointer is dereferenced
// without a test. The services it holds are another matter: many may be null, and the handlers
// test those themselves.
GameController& Game()
{
    return *GameController::Instance();
}

/// A one-line field that never holds more than `most` characters; empty, it shows its name greyed, as scripts find it.
void Field(const char* label, std::string& text, size_t most)
{
    // The input below has the same "##field" name wherever it is used, so the label is pushed as
    // an ID scope. Without it, the fields of one window would share one ImGui ID and their editing
    // state would mix.
    ImGui::PushID(label);
    ImGui::SetNextItemWidth(-1);
    // The cut is made in a pass where the text was edited, so a longer string set by code is left
    // alone until someone types in it. With a limit of 5, "123456" becomes "12345". The limit
    // counts the units of std::string, which are bytes.
    if (ImGui::InputTextWithHint("##field", label, &text) && text.size() > most)
        text.resize(most);
    // A filled field is noted under its content instead of its label, so the name a script has to
    // look for changes with what is typed.
    DevGui::NoteItem(text.empty() ? std::string_view(label) : std::string_view(text));
    ImGui::PopID();
}

// Drawn unformatted because the text may hold typed input or ids: a percent sign in it would be
// read as a format specifier by ImGui::Text.
void Label(const std::string& text)
{
    ImGui::TextUnformatted(text.c_str());
}

const char* OnOff(bool on)
{
    return on ? "ON" : "OFF";
}

}

// Hands the host this view model's six windows. It can be called again without harm to the list: a
// view model that already has a window task is left as it is, and without a host nothing is
// registered.
void MainMenuViewModel::RegisterDeveloperPanel()
{
    const Handle<DevManager> host = DevManager::Instance();
    if (!host || host->GetWindowTask(this))
        return;
    // The host keeps the panel for as long as the view model lives, and never unregisters it.
    const auto window = [weak = WeakPtr<MainMenuViewModel>(Self(this))](void (MainMenuViewModel::*method)()) {
        // Both values are captured by copy, since the host runs this long after the registration
        // has returned. The lock holds the view model for the whole pass, so it can't be destroyed
        // while its window is drawn; once it is gone, the window draws nothing.
        return [weak, method] {
            if (const auto menu = weak.lock())
                (menu.get()->*method)();
        };
    };
    // The second argument tells the host whether the view model still lives. It must stay weak
    // like the window callbacks: a strong reference kept by the host would hold the view model for
    // good, and the answer would never turn false.
    host->Register(
        this, [weak = WeakPtr<MainMenuViewModel>(Self(this))] { return !weak.expired(); }, "MainMenuViewModel",
        {{"GameDevTester", {"Game Dev\nTester", 500, 500}, window(&MainMenuViewModel::GameDevTester)},
         {"ContestRequirementTester",
          {"Contest Requirement\nTester", 500, 500},
          window(&MainMenuViewModel::ContestRequirementTester)},
         {"AdjustAssetCloseup", {"Adjust\nAsset closeup", 300, 500}, window(&MainMenuViewModel::AdjustAssetCloseup)},
         {"CustomerTester", {"Customer\nTester", 500, 500}, window(&MainMenuViewModel::CustomerTester)},
         {"StaffTester", {"Staff\nTester", 500, 500}, window(&MainMenuViewModel::StaffTester)},
         {"DialogTester", {"Dialog\nTester", 500, 500}, window(&MainMenuViewModel::DialogTester)}});
}

// ImGui takes the caption as the button's ID too, so captions must differ within a window, and a
// caption that changes makes a new button. Whatever follows "##" counts for the ID but isn't
// shown. The result is true in just the one pass in which the click completes.
bool MainMenuViewModel::CreateGUIButton(const std::string& text)
{
    const bool pressed = ImGui::Button(text.c_str(), {-1, ButtonHeight});
    DevGui::NoteItem(text);
    return pressed;
}

// Unlike CreateGUIButton, this answers true in every pass while the button is held down, so the
// caller takes one step per frame. IsItemActive asks about the last item submitted, which is why
// no other item may be drawn between the button and the question.
bool MainMenuViewModel::CreateGUIRepeatButton(const std::string& text)
{
    ImGui::Button(text.c_str(), {-1, ButtonHeight});
    DevGui::NoteItem(text);
    return ImGui::IsItemActive();
}

// One pass of the main tester window. The usual test is the button first and the service after it,
// so the button is drawn even when the service is missing and a press then does nothing. Where the
// caption itself reads from a service or a row, that is tested first, and without it the button is
// absent. Keep the order when changing a condition, since it decides whether the layout shifts.
void MainMenuViewModel::GameDevTester()
{
    auto& game = Game();
    const auto player = UserDataService();
    const auto user = player->UserData();
    auto& fields = DevPanel;
    const auto host = DevManager::Instance();
    const auto hideHost = [&] {
        if (host)
            host->Hide();
    };

    // This button and the one two below it show the same words, and the "##" endings keep their
    // IDs apart. This one stores a picture that carries the layout and points slot 1 at it; the
    // other writes slot 2 with an empty text.
    if (CreateGUIButton("Save Boutique Slot##picture"))
        SaveBoutiqueLayoutPicture();
    if (CreateGUIButton("LoadBoutiqueMeta"))
        player->LoadBoutiqueSlot(game.CurrentBoutiqueId, "");
    if (CreateGUIButton("Save Boutique Slot##empty"))
        player->SaveUserBoutiqueSlot(2, game.CurrentBoutiqueId, "");
    // The way back from SaveBoutiqueLayoutPicture: slot 1 gives the path, the file gives the
    // picture, and the layout is read out of its pixels. A missing slot, an empty path, a missing
    // file and an undecodable image all leave the picture empty and end in the same FileError,
    // before anything is loaded.
    if (CreateGUIButton("Read Json")) {
        const auto slot = player->GetUserBoutiqueSlot(1);
        // Kept relative to the data folder, as it was written; an absolute path stays as it is.
        const std::string path = slot && !slot->MetaStr.empty()
                                     ? Path::Join(Application::Settings().DataFolder, slot->MetaStr)
                                     : std::string();
        const auto picture =
            path.empty() || !File::Exists(path) ? std::nullopt : Image::Decode(File::ReadAllBytes(path));
        if (!picture)
            throw FileError("No boutique layout picture in slot 1: \"{}\"", path);
        player->LoadBoutiqueSlot(1, BoutiqueLayoutPicture::Read(*picture));
    }
    // While there is a clock, the text is replaced with its time in every pass, so the field
    // serves to show the date. What is typed into it isn't read by any handler here.
    if (const auto clock = TimeManager::Instance())
        fields.Date = clock->CurrentTime().ToString();
    Field("Date", fields.Date, 50);
    auto& appPreferences = Vessa::IO::Preferences::Instance()->ApplicationPreferences();
    if (CreateGUIButton("Day +1"))
        appPreferences.SetEditDay(appPreferences.EditDay() + 1);
    if (CreateGUIButton("Day -1"))
        appPreferences.SetEditDay(appPreferences.EditDay() - 1);

    // The id stays text until a button is pressed and the service is there, because the parse
    // stands behind both tests. A half-typed id is therefore never parsed while someone is typing.
    Label("ChicChoice Id");
    Field("ChicChoiceId", fields.ChicChoiceId, 50);
    if (CreateGUIButton("unlock chic choice") && game.ChicChoiceService)
        game.ChicChoiceService->AddNewChicChoice(ParseInt(fields.ChicChoiceId));
    if (CreateGUIButton("buy chic choice") && game.ChicChoiceService)
        game.ChicChoiceService->SetChicChoicePurchased(ParseInt(fields.ChicChoiceId));
    if (CreateGUIButton("update stylish stash level"))
        if (const auto stash = StylishStashService::Instance())
            stash->UpdateToNextStash();
    const auto season = SeasonPass::SeasonPassController::Instance();
    if (CreateGUIButton("Active All Tasks") && season)
        season->CheatActiveAllTasks();
    if (CreateGUIButton("TestSeasonPassIndicator") && season) {
        const auto tasks = season->GetAllActiveTasks();
        // Raises the progress event for one active task picked at random, and changes no progress
        // itself. The empty list has to be ruled out before the draw, as there would be no index
        // to pick from.
        if (!season->TaskController)
            Log::Warning("SeasonPass.SeasonPassController.Instance.TaskController null");
        else if (tasks.empty())
            Log::Warning("no active task?");
        else
            season->TaskController->OnTaskProgress.Raise(
                tasks[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(tasks.size())))]);
    }
    if (CreateGUIButton("add seaaonpass point(90)") && season)
        season->ProgressSeasonPoints(90);
    // The caption shows the clock's time, so the clock is tested before the button is built, and
    // without one there is no button. A press moves that clock by one day, which the date field
    // above picks up in the next pass.
    if (const auto clock = TimeManager::Instance();
        clock && CreateGUIButton("add seaaonpass day (" + clock->CurrentTime().ToString() + ")"))
        clock->AddDay(1);
    if (CreateGUIButton("reset seaaonpass")) {
        hideHost();
        if (season)
            season->SeasonPassService->ClearUserData();
        // Both actions given to the alert quit the game, so neither answer lets it go on with
        // season data that was loaded before the clearing.
        HackShowAlert(AlertFactory::CreateCustomAlert("Reset game", "Please reopen the game"), Application::Quit,
                      Application::Quit);
    }

    Label("booster id");
    Field("boosterId", fields.boosterId, 50);
    if (CreateGUIButton("add booster") && game.BoosterService) {
        game.BoosterService->AddBooster(New<QoxaBooster>(ParseInt(fields.boosterId)), 1, true, TransactionPlace::CHEAT);
        hideHost();
    }

    // Indexed below with the numeric value of the reachability state, so the names must stay in
    // the order of that enum, starting from 0. A new state needs its name here too, or the index
    // would run past the end.
    static constexpr const char* Reachability[] = {"NotReachable", "ReachableViaCarrierDataNetwork",
                                                   "ReachableViaLocalAreaNetwork"};
    Label(fmt::format("Network status InternetAvailable: {}):{}",
                      Vessa::Net::HttpRequest::IsInternetConnectionAvailable() ? "True" : "False",
                      Reachability[static_cast<int>(Vessa::Net::NetworkStatus::NetworkReachability.load())]));

    if (CreateGUIButton("Check Connection"))
        AppDelegate::CheckConnection(Vessa::Net::ServerSettings::Current().ConnectionProbeUrl, [] {
            // The callback writes the local-network state whatever kind of link answered the
            // probe. It does so before the next call, so that work which was waiting for a
            // connection already sees one when it runs.
            Vessa::Net::NetworkStatus::NetworkReachability =
                Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
            Vessa::Net::HttpRequest::ExecuteOnInternetConnectionAvailable();
        });
    Label("Reward deal Id");
    Field("rewardDealId", fields.rewardDealId, 50);
    if (CreateGUIButton("unlock reward deal"))
        if (const auto deal = player->GetRewardDealSet(ParseInt(fields.rewardDealId))) {
            // An unknown id finds no deal and nothing happens. Otherwise the contents are unlocked
            // first, and then the bundle of the deal's level is requested: an UnlockLevel of 12
            // asks for the tag "level-12". Without the bundle service the unlock still stands.
            player->UnlockRewardDealContents(deal);
            if (game.QoxaBundleUpdateService)
                game.QoxaBundleUpdateService->DownloadBundleByTag(fmt::format("level-{}", deal->UnlockLevel));
        }
    Label("Special Deal Id");
    Field("_CommonStrParam", fields._CommonStrParam, 50);
    if (CreateGUIButton("Cheat Unlock Deal") && game.SpecialDealService) {
        // CheatUnlockDeal isn't given the id, so it has to be in the game controller before the
        // call. Turned round, the call would run with the id of an earlier press.
        game.CheatUnlockDealId = ParseInt(fields._CommonStrParam);
        game.SpecialDealService->CheatUnlockDeal(true);
    }

    Label("Server Time:" + Vessa::GameTime::StartGameServerTime().ToString());
    if (CreateGUIButton("Get Server Time"))
        DynamoDBService::GetServerTime([](LoadingStatus status, DateTime time) {
            // The answer arrives through a callback that captures nothing, so it may come after
            // the window has closed. A failed request leaves the start time as it was.
            if (status == LoadingStatus::SUCCESS)
                Vessa::GameTime::SetStartGameServerTime(time);
        });
    Label("FakeServerDate (e.g 20180627)");
    Field("fakeServerTime", fields.fakeServerTime, 10);
    // The text is used as typed, both as the fake time and as the end of the bundle tag, so it
    // must already have the form the label shows. The fake time is set before the daily special is
    // tried, so that the attempt runs with the new value.
    if (CreateGUIButton("Update FakeServerDate")) {
        game.FakeServerTime = fields.fakeServerTime;
        if (game.QoxaBundleUpdateService)
            game.QoxaBundleUpdateService->DownloadBundleByTag("daily_item_" + fields.fakeServerTime);
        if (host)
            host->Toggle();
        TryShowDailySpecial(false, false, true);
    }

    Label("CheatQuestId");
    Field("cheatId", fields.cheatId, 5);
    if (CreateGUIButton("Cheat Add Quest")) {
        // As with the special deal, CheatUnlockQuest takes no argument and the id travels through
        // the game controller, so it is set first.
        game.CheatUnlockQuestId = ParseInt(fields.cheatId);
        CheatUnlockQuest();
    }
    Label("cheat target level");
    Field("level", fields.level, 5);
    if (CreateGUIButton("Cheat level"))
        CheatLevel(fields.level);

    // One field serves the four buttons below: three read it as a product id, and the look button
    // reads it as a look id. The same number can therefore stand for two unrelated things,
    // depending on which button is pressed.
    Label("Product Id/Look Id");
    Field("productId", fields.productId, 10);
    if (CreateGUIButton("find item by product id in order panel"))
        findItemInOrderPanel(fields.productId);
    if (CreateGUIButton("Unlock Product by product id ")) {
        const auto id = TryParseInt(fields.productId);
        // Text that is no number and an id that isn't in the list both end as null, so a wrong
        // entry unlocks nothing and raises no error. The look button below follows the same
        // pattern.
        if (const auto product = id ? player->ProductList().ValueOr(*id) : nullptr)
            player->AddUserUnlockItem(*product);
    }
    if (CreateGUIButton("Unlock Look Item by Look Id")) {
        const auto id = TryParseInt(fields.productId);
        if (const auto look = id ? player->GetYouCustomization(*id) : nullptr)
            player->AddUserUnlockItem(*look);
    }
    if (CreateGUIButton("Adjust asset zoom")) {
        const auto id = TryParseInt(fields.productId);
        const auto product = id ? player->ProductList().ValueOr(*id) : nullptr;
        if (const auto order = OrderViewModel.Get(); product && order) {
            // ShowCloseUpAsset takes no argument, so the product has to be the displayed one
            // beforehand. The closeup window reads the same DisplayedAsset for its label, so this
            // button is a way to choose what AdjustAssetCloseup names.
            order->DisplayedAsset = product;
            order->ShowCloseUpAsset();
            if (game.CloseUpCameraService)
                game.CloseUpCameraService->ShowAsset(product);
        }
    }
    if (CreateGUIButton("Toggle FPS Graph"))
        game.ToggleFPSGraph();
    // Returns at once, so that no later part of the window touches the game after it has been told
    // to quit.
    if (CreateGUIButton("QuitGame")) {
        Application::Quit();
        return;
    }
    Label(fmt::format("White Dressup Background: {}", CheatShowWhiteDressupBg.Get() ? "True" : "False"));
    if (CreateGUIButton("Change to White Dressup Background"))
        CheatShowWhiteDressupBg = !CheatShowWhiteDressupBg.Get();
    Label("Clear Boutique Id");
    Field("_clearBoutiqueId", fields._clearBoutiqueId, 50);
    // Text that is empty or no number isn't skipped here: it is passed on as boutique id 0.
    if (CreateGUIButton("Clear Boutique"))
        game.ClearBoutique(TryParseInt(fields._clearBoutiqueId).value_or(0));

    Label("contest Id");
    Field("ContestId", fields.ContestId, 50);
    Label("Total Players");
    Field("_TotalPlayers", fields._TotalPlayers, 50);
    Label("Ranking");
    Field("Rank", fields.Rank, 50);
    if (!fields.Score.empty())
        Label("Score: " + fields.Score);
    // Works out the score of a made-up result and leaves it in the Score text, which is drawn
    // further up and so shows from the next pass on. The contest comes back so that the caller can
    // go on only when the id is known; with an unknown id the old score stays. It uses the contest
    // service untested, so callers must have tested it.
    const auto scoreOfFake = [&](const Ptr<DB::UserContest>& entry) -> Ptr<DB::Contest> {
        const auto contest = game.ContestService->GetContest(ParseInt(fields.ContestId));
        if (contest)
            fields.Score =
                std::to_string(ContestService::GetScore(entry->Ranking, entry->TotalUser, contest->BasePercent));
        return contest;
    };
    if (CreateGUIButton("Check contest score") && game.ContestService)
        scoreOfFake(GetFakeContest());
    // Both services are tested here because WearMetaItems uses them without a test of its own.
    // Another caller would have to do the same.
    if (CreateGUIButton("wear meta Items") && game.ContestService && game.CharacterService)
        WearMetaItems();
    Label("contest Meta");
    Field("_ContestMeta", fields._ContestMeta, 50000);
    if (CreateGUIButton("Fake get contest result") && game.ContestService) {
        const auto entry = GetFakeContest();
        if (const auto contest = scoreOfFake(entry)) {
            // scoreOfFake has just written this text from a number, so the parse can't meet
            // anything typed by hand.
            const int score = ParseInt(fields.Score);
            const auto quests = game.QuestService();
            const auto events = EventController::Instance();
            // Quests and events are told separately, and either may be missing. Both hear of the
            // reward before either hears of the ranking; the order matters if one step of a quest
            // or event leads to the next.
            if (quests)
                quests->GetContestReward(contest, score);
            if (events)
                events->GetContestReward(contest, score);
            if (quests)
                quests->GetContestTopResult(contest, entry->Ranking);
            if (events)
                events->GetContestTopResult(contest, entry->Ranking);
        }
        hideHost();
    }

    // The reset is done by DailyUpdate itself, so anything else that belongs to the daily update
    // happens as well. The log then shows the limit that came out of it.
    if (CreateGUIButton("Reset Daily Ads Limit")) {
        DailyUpdate();
        Log::Info("Reseted Daily Video Ads Customer Limit, new limit: {}", player->GlobalVideoAdCustomerCount());
    }
    if (CreateGUIButton("Toggle DevManager") && host)
        host->Toggle();
    if (CreateGUIButton("Toggle Cheat Mode"))
        ToggleCheating();
    if (CreateGUIButton("Cheat refresh Daily Special")) {
        TryShowDailySpecial(true, true, true);
        hideHost();
    }
    Label("Search By Name/Tag");
    Field("searchStr", fields.searchStr, 100);
    if (CreateGUIButton("Search Name/Tag in DecorateViewModel (Furniture)") && DecorateViewModel.Get())
        DecorateViewModel.Get()->OnSearch(fields.searchStr);

    Label("Fake Result Contest ID");
    Field("contestIdStr", fields.contestIdStr, 5);
    Label("Fake Result Contest Ranking (N/10000)");
    Field("contestRanking", fields.contestRanking, 5);
    Label("Fake Result Contest TotalUsers");
    Field("contestTotalUsers", fields.contestTotalUsers, 5);
    if (CreateGUIButton("Cheat Add Contest Fake Result") && game.ContestService)
        CheatAddContestFakeResult();
    Label("Next MysteryBox Time(sec)");
    Field("_NextBoxTime", fields._NextBoxTime, 100);
    if (CreateGUIButton("Update Next Mystery Box Time")) {
        // A fraction may be typed, and it is dropped here: 90.7 becomes 90.
        const int seconds = Truncate(ParseDouble(fields._NextBoxTime));
        // The period is handed over in hours. The cast comes before the division on purpose: 90
        // seconds give 0.025, while a division of whole numbers would give 0 for anything under an
        // hour.
        MysteryService::SetTimePeriod(static_cast<float>(seconds) / 3600);
        // The period's value is added as seconds here, as the period of the tester is typed in seconds.
        user->NextMysteryBoxDate = Vessa::GameTime::StartGameServerTime().AddSeconds(
            Vessa::GameTime::TimeSinceReturn() + MysteryService::TimePeriod());
    }
    if (CreateGUIButton("Count Remove furniture") && game.FurnitureService)
        Log::Info("Idle Furniture: {}", game.FurnitureService->getIdleFurnitureNumber());
    if (CreateGUIButton("Remove All furniture") && game.FurnitureService) {
        // Both collection views are sent back to their normal mode before the furniture goes, so
        // that neither is left in another mode over pieces that no longer exist.
        Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
        Messenger::Publish(CharacterCollectionViewChangeModeMessage::ChangeToNormalMode());
        game.FurnitureService->RemoveAllFurniture(false);
    }
    if (CreateGUIButton("Toggle UI Show/Hide"))
        game.TogglHeaderUI();
    if (CreateGUIButton("Toggle Scene UI Show/Hide"))
        game.ToggleSceneUI();
    // The list may hold empty handles and views without a view model; both are passed over, and
    // the remaining pieces take the new state directly.
    if (CreateGUIButton("All furniture to Clean up state") && game.FurnitureService)
        for (const Handle<FurnitureView>& view : game.FurnitureService->FurnitureViewList)
            if (const auto piece = view ? view->ViewModel() : nullptr)
                piece->State = FurniturePopoverState::CleanUp;
    // The caption needs the level's row for its cap, so at a level without one the button isn't
    // drawn. The cap shown is the one that applies at the player's current VIP level, which may
    // differ from the row's own MaxAssistCap.
    if (const auto config = player->GetLevelConfig(user->UserLevel);
        config &&
        CreateGUIButton(fmt::format("Reset daily assist count - Now: {}/{}", user->SuccessfulAssistCount.Get(),
                                    player->getVipAssistCap(player->CurrentVipLevel(), config->MaxAssistCap))))
        user->SuccessfulAssistCount = 0;
    if (game.CharacterService && CreateGUIButton(fmt::format("Toggle shopper request assistance: {}",
                                                             OnOff(game.CharacterService->CheatAssistEnabled))))
        game.ToggleShopperAssist();
    if (game.CharacterService &&
        CreateGUIButton(fmt::format("Toggle check assist icon: {}", OnOff(game.CharacterService->CheckIconEnabled))))
        game.ToggleIconChange();
    Label("Check OccasionId");
    Field("occasionId", fields.occasionId, 5);
    // An occasion id of 0 stands for off, as the caption tells ON from any other value. The typed
    // id is parsed on a press, whichever way the switch goes.
    if (CreateGUIButton(fmt::format("Toggle Check Specific Assist Icon: {}", OnOff(game.CheatOccasionId != 0))))
        game.ToggleSpecificIconChange(ParseInt(fields.occasionId));
    if (CreateGUIButton("Check AvailiableSpace in MB")) {
        const auto storage = Vessa::IO::StoragePath::Instance();
        const auto files = Vessa::IO::PlatformFileUtilities::Instance();
        for (const auto& [label, path] :
             {std::pair{"availiableSpaceCachePathMBNeeded: ", storage->CachePath()},
              std::pair{"availiableSpaceSecureDocumentPathhMBNeeded: ", storage->SecureDocumentPath()},
              std::pair{"availiableSpaceStreamingAssetsPathMBNeeded: ", storage->StreamingAssetsPath()}}) {
            // Without the platform's file helper the space is logged as 0, which then doesn't mean
            // a full disk. A megabyte is a million bytes here: 1500000 bytes are logged as "1.50
            // 1500000".
            const int64_t bytes = files ? files->GetAvailableSpaceInBytes(path) : 0;
            Log::Info("{}{:.2f} {}", label, static_cast<double>(bytes) / 1'000'000, bytes);
        }
    }
    if (CreateGUIButton("Add Animation Quest:") && game.QuestService()) {
        game.QuestService()->AddQuest(4151, true, true);
        game.QuestService()->AddQuest(4152, true, true);
    }
    // The callback is bound weakly because the popup may still be up when this view model is gone;
    // it then has nothing to call. While the view model lives, the callback carries on with the
    // popup turn.
    if (CreateGUIButton("Show new contest popup"))
        ShowViewModel<ContestStartedPanelViewModel>({}, Weak(this, [this](const Value&) { DoPopup(0); }));
    if (CreateGUIButton("Reset Active Contest") && game.ContestRequirementService)
        game.ContestRequirementService->RemoveActiveContest();
    if (CreateGUIButton("Add Voting Key"))
        player->EarnKey(1, TransactionPlace::CHEAT);
    if (CreateGUIButton("Reduce Voting Key"))
        player->SpendKey(1, TransactionPlace::CHEAT);
    // The balance is set directly, not spent through a transaction, so the row has to be saved
    // here. The cash button does the same.
    if (CreateGUIButton("Reset Gem")) {
        user->UserGem = 0;
        user->Save();
    }
    if (CreateGUIButton("Reset Cash")) {
        user->UserCoin = 0;
        user->Save();
    }
    if (CreateGUIButton("Reduce SoldOutBoosterRemainTime")) {
        // A press takes off half of one full period, not half of what remains: with a period of
        // 3600 each press removes 1800. The timer is updated right after, so that it runs on the
        // new remainder. The tips button works the same way with its own period.
        player->AddSoldOutBoosterTime(static_cast<float>(-(game.SellFasterTimePeriodN / 2)));
        player->UpdateBoosterTimer();
        Log::Info("Reduced SoldOutBoosterRemainTime");
    }
    if (CreateGUIButton("Reduce TipsBoosterRemainTime")) {
        player->AddTipsBoosterTime(static_cast<float>(-(game.TipsTimePeriodN / 2)));
        player->UpdateBoosterTimer();
        Log::Info("Reduced TipsBoosterRemainTime");
    }
    if (CreateGUIButton("AddCustomer"))
        game.AddCustomer();
    if (CreateGUIButton("AddCat"))
        game.AddCat();
    if (CreateGUIButton("AddFeeder"))
        game.AddFeeder();
    using Vessa::Services::GooglePlayGameServices::IGooglePlayGameServices;
    // The whole group depends on the service: where none is registered, none of these buttons
    // appears. Sign-in answers come later through callbacks that capture nothing and only log, so
    // they don't depend on this window still being open.
    if (const auto games = ServiceContainer::TryResolve<IGooglePlayGameServices>()) {
        if (CreateGUIButton("Sign in Google Play"))
            games->SignIn([](const std::string& text) { Log::Info("SignIn Success:{}", text); },
                          [](const std::string& text) { Log::Info("SignIn Fail:{}", text); });
        if (CreateGUIButton("SilentSign In Google Play"))
            games->SilentSignIn([](const std::string& text) { Log::Info("SilentSign Success:{}", text); },
                                [](const std::string& text) { Log::Info("SilentSign Fail:{}", text); });
        if (CreateGUIButton("Sign out Google Play"))
            games->SignOut();
        if (CreateGUIButton("Check if Signed in in Google Play"))
            Log::Info("IsSignedIn:{}", games->IsSignedIn() ? "True" : "False");
        if (CreateGUIButton("Show leaderborad Google Play")) {
            games->ShowLeaderboards();
            Log::Info("Show leaderborad");
        }
        if (CreateGUIButton("Show Achievements Google Play")) {
            games->ShowAchievements();
            Log::Info("Show Achievements");
        }
    }
    if (CreateGUIButton(fmt::format("Lock Camera : {}", OnOff(game.IsLockedCamera))))
        ToggleCheatLockCamera();
    // The entry queued is the Levelup popup, so that is what to expect on screen. When the game
    // can't enter the popup state at this moment, the entry is only queued and this handler does
    // nothing further to show it.
    if (CreateGUIButton("F2: Show ContestWinner Popup")) {
        game.QueuePopupService->EnqueuePopupState(QueuePopupState::Levelup);
        if (game.CanGoPopupState())
            StateService::Instance()->GoToPopupState();
    }
    if (CreateGUIButton("F3: Show ContestResult Popup"))
        CheatShowContestResultPopup();
    if (CreateGUIButton("F4: Show ContestStarted Popup"))
        CheatShowContestStartedPopup();
    if (CreateGUIButton("F6: Show Alert Popup"))
        ShowAlert(AlertFactory::CreateNoFreeSlotsAlert());
    if (CreateGUIButton("F7: Show SalesReport Popup"))
        CheatShowSalesReportPopup();
    if (CreateGUIButton("Check Memeory"))
        Log::Info("GetMemeoryUsuage: {}", StatisticsService::GetMemeoryUsuage());
    // Level 0 isn't sent as such: AskForPoll puts the player's own level in its place. The second
    // button asks as a player of level 1000 would.
    for (const auto& [caption, level] : {std::pair{"Polljoy", 0}, std::pair{"Polljoy Get 1000 Level", 1000}})
        if (CreateGUIButton(caption))
            AskForPoll(level);
    // Meant for a device whose save may be lost: a restore that succeeds replaces the player's own
    // files and quits the game. The handler returns at once, and the fetch and the replacement
    // happen later, through InstallProgress.
    if (CreateGUIButton("Restore Lv38 progress"))
        RestoreProgress(StandardCloudBackupManager::BackupStoreAddress() +
                        "user_db_backup/qoxa_performance_test/Lv38.zip");
    if (CreateGUIButton("Restore Lv73 progress"))
        RestoreProgress(StandardCloudBackupManager::BackupStoreAddress() +
                        "user_db_backup/qoxa_performance_test/Lv73.zip");
}

// Feeds contests chosen by id into the contest service. Three lists are kept side by side: the
// text shown at the top, the service's ids and the service's contests. Adding a contest fills all
// three, while showing a result leaves the ids alone, so the two service lists needn't have the
// same length and must not be matched by index.
void MainMenuViewModel::ContestRequirementTester()
{
    auto& fields = DevPanel;
    const auto contests = Game().ContestService;
    Label("Cheating Contest List: " + fields.cheatingContestList);
    Label("CheatContestId");
    Field("CheatContestIds", fields.CheatContestIds, 100);
    // Takes the field apart at its commas and calls back for each id that has a contest, in the
    // order typed. In "12, x,,999" the 12 is looked up, "x" and the empty piece are skipped in
    // silence, and 999 is logged if no such contest exists. An id typed twice is handled twice.
    const auto eachContest = [&](const std::function<void(int, const Ptr<DB::Contest>&)>& found) {
        for (const std::string& piece : Strings::Split(fields.CheatContestIds, ',')) {
            const auto id = TryParseInt(Strings::Trim(piece));
            if (!id)
                continue;
            if (const auto contest = UserDataService()->GetContest(*id))
                found(*id, contest);
            else
                Log::Info("no this contest : {}", *id);
        }
    };
    if (CreateGUIButton("Cheat Add Contest Button") && !fields.CheatContestIds.empty() && contests)
        eachContest([&](int id, const Ptr<DB::Contest>& contest) {
            fields.cheatingContestList += std::to_string(id) + ",";
            contests->CheatContestIds.push_back(id);
            contests->CheatContestList.push_back(contest);
            // The contest's bundle is requested as well, since a contest added this way may not
            // have been downloaded yet. Without the bundle service it is still listed.
            if (const auto bundles = Game().QoxaBundleUpdateService)
                bundles->CheatDownloadContest(id);
        });
    if (CreateGUIButton("Cheat Show Contest Result") && !fields.CheatContestIds.empty() && contests)
        eachContest([&](int id, const Ptr<DB::Contest>& contest) {
            fields.cheatingContestList += std::to_string(id) + ",";
            contests->CheatContestList.push_back(contest);
        });
    // The text is emptied even without the service, which has nothing to clear in that case. With
    // it, all three lists go together, so that the text at the top doesn't name contests the
    // service no longer has.
    if (CreateGUIButton("clear cheatingContestList")) {
        fields.cheatingContestList.clear();
        if (contests) {
            contests->CheatContestIds.clear();
            contests->CheatContestList.clear();
        }
    }
}

// Moves the closeup camera's offset for the current product by hand and shows the numbers, so that
// good values can be read off. The offset lives in the game controller and is changed in place;
// nothing here saves it.
void MainMenuViewModel::AdjustAssetCloseup()
{
    auto& game = Game();
    const auto order = OrderViewModel.Get();
    if (const auto shown = order ? order->DisplayedAsset.Get() : nullptr) {
        const auto item = UserDataService()->GetItem(shown->ItemId);
        Label(fmt::format("Asset id:{}", item ? item->AppLibrary3DAssetId : 0));
    }
    // A reference, not a copy: the steps below have to land in the controller's own value, or each
    // pass would start again from the old offset.
    Vector3& offset = game.CurrentProductCloseup;
    Label(fmt::format("Offset x : {:.2f}", offset.X));
    Label(fmt::format("Offset y : {:.2f}", offset.Y));
    Label(fmt::format("Offset z : {:.2f}", offset.Z));
    const float step = DevPanel.adjustValue;
    // Each row ties a pair of buttons to one axis and one direction, so a new move needs only a
    // new row. With a step of 0.5, "Zoom in" takes Z from 3 to 2.5 and "Zoom out" takes it back to
    // 3.
    static constexpr struct {
        const char* Held;
        const char* Once;
        float Vector3::* Axis;
        float Sign;
    } Moves[] = {
        {"Zoom in", "Zoom in (slow)", &Vector3::Z, -1},     {"Zoom out", "Zoom out (slow)", &Vector3::Z, 1},
        {"Move left", "Move left (slow)", &Vector3::X, -1}, {"Move Right", "Move Right (slow)", &Vector3::X, 1},
        {"Move Up", "Move Up (slow)", &Vector3::Y, 1},      {"Move down", "Move down (slow)", &Vector3::Y, -1}};
    for (const auto& move : Moves) {
        // Both in every pass, so that the window's layout never changes with a click.
        const bool held = CreateGUIRepeatButton(move.Held);
        const bool clicked = CreateGUIButton(move.Once);
        // A held button passes here in every frame and a clicked one just once, though the step is
        // equally large. The speed of holding therefore follows the frame rate, and the "slow"
        // buttons are the ones for exact values.
        if (!held && !clicked)
            continue;
        offset.*move.Axis += move.Sign * step;
        // The camera follows at once, so the effect of a step is seen while the button is still
        // held. Without the camera service the offset changes all the same.
        if (game.CloseUpCameraService)
            game.CloseUpCameraService->ApplyProductNewZoomSetting(game.CurrentCloseupProduct, offset);
    }
}

// Lists customers as buttons and adds the one pressed to the boutique. The list is gathered in the
// window's first pass and kept, so it reflects the player's level at that time. Both levels of a
// character must be reached: at player level 10, one with unlock level 8 and spawn level 12 isn't
// listed.
void MainMenuViewModel::CustomerTester()
{
    auto& fields = DevPanel;
    const auto player = UserDataService();
    if (!std::exchange(fields.charactersListed, true))
        for (const auto& character : player->CharacterList())
            if (character->CharacterType == "customer" && character->UnlockLevel <= player->UserData()->UserLevel &&
                character->SpawnLevel <= player->UserData()->UserLevel)
                fields.characterList.push_back(character);
    for (const auto& character : fields.characterList) {
        if (!CreateGUIButton(fmt::format("ID: {}, {} ( Spawn lv: {})", character->CharacterId, character->DisplayName,
                                         character->SpawnLevel)))
            continue;
        const auto bundles = Game().QoxaBundleUpdateService;
        // A character's assets come with the bundle of its unlock level, so that level is what is
        // asked about, not the character's id. A missing bundle service counts as not downloaded,
        // and a press then just logs a warning.
        if (bundles && bundles->IsItemDownloaded(character->UnlockLevel))
            Game().CharacterService->AddCustomer(character);
        else
            Log::Warning("Item not Downloaded for character: {}", character->DisplayName);
    }
}

// Works as CustomerTester does, with its own list and flag, but without a level test: staff the
// player couldn't have yet are listed and can be created, provided the bundle of their unlock
// level is there.
void MainMenuViewModel::StaffTester()
{
    auto& fields = DevPanel;
    const auto player = UserDataService();
    if (!std::exchange(fields.staffListed, true))
        for (const auto& character : player->CharacterList())
            if (character->CharacterType == "staff")
                fields.staffList.push_back(character);
    for (const auto& character : fields.staffList) {
        if (!CreateGUIButton(fmt::format("ID: {}, {} ( Req lv: {} in shop {})", character->CharacterId,
                                         character->DisplayName, character->UnlockLevel, character->BoutiqueId)))
            continue;
        const auto bundles = Game().QoxaBundleUpdateService;
        if (bundles && bundles->IsItemDownloaded(character->UnlockLevel))
            Game().CharacterService->CreateStaff(character->CharacterId);
        else
            Log::Warning("Item not Downloaded for character: {}", character->DisplayName);
    }
}

// Shows one character at a time before the orthographic camera, with the chosen face and body
// animations. The character is kept in DevPanel between passes, so the next press can change it
// instead of adding a second one. The animation ids are read on a press, so editing them alone
// changes nothing on screen.
void MainMenuViewModel::DialogTester()
{
    auto& fields = DevPanel;
    // Edits a whole number through a text made anew from it in every pass. Text that isn't a
    // number, an emptied field among it, leaves the id at its last value; three characters allow
    // ids up to 999.
    const auto animationField = [](const char* label, int& id) {
        std::string text = std::to_string(id);
        Label(label);
        Field(label, text, 3);
        if (const auto typed = TryParseInt(text))
            id = *typed;
    };
    auto& game = Game();
    if (CreateGUIButton("TurnOffOrthographicCamera"))
        game.TurnOffOrthographicCamera();
    animationField("Face Animation Id", fields.faceAnimationId);
    animationField("Body Animation Id", fields.bodyAnimationId);
    const auto player = UserDataService();
    // The game data writes a woman's gender as "F" where older tables left it empty: both read "F".
    const auto letter = [](const std::string& gender) { return gender.empty() || gender == "F" ? "F" : "M"; };
    for (const auto& character : player->CharacterList()) {
        if (!CreateGUIButton(fmt::format("ID: {}, {} ({}) ( Req lv: {} in shop {})", character->CharacterId,
                                         character->DisplayName, letter(character->Gender), character->UnlockLevel,
                                         character->BoutiqueId)) ||
            !game.CharacterService)
            continue;
        game.TurnOnOrthographicCamera();
        auto& shown = fields.c;
        // A character of the same gender is changed in place. For another gender the old one is
        // removed and a new one created, in that order, because both stand at the left position.
        // The reference to the kept field makes sure that the new one is found again at the next
        // press.
        if (shown && shown->Gender() != character->Gender) {
            game.CharacterService->RemoveDialogCharacter(shown);
            shown = game.CharacterService->CreateOthographicCharacter(character->CharacterId, DialogPosition::Left);
        } else if (shown) {
            shown->ChangeCharacter(character->CharacterId, DialogPosition::Left);
        } else {
            shown = game.CharacterService->CreateOthographicCharacter(character->CharacterId, DialogPosition::Left);
        }
        // Creation may give nothing. The kept field is then empty too, so the next press starts
        // with a new character.
        if (!shown)
            continue;
        if (game.OrthographicCameraSetup)
            game.OrthographicCameraSetup->ChangeToDialogMode();
        shown->PlayIdleAnimation(AssetVornService::GetAnimationPath(fields.faceAnimationId),
                                 AssetVornService::GetAnimationPath(fields.bodyAnimationId));
        if (const auto equipment = shown->EquipmentController) {
            // The clothes of the chosen character go on first, then one reload covers all parts,
            // and the animations of the assets start last, when the pieces they belong to have
            // been asked for.
            equipment->EquipAllItems(shown->GetWearCloth(player->GetCharacter(character->CharacterId)), false);
            equipment->ReloadJsonItems(Vessa::Vorn::CosmeticPart::All, true);
            equipment->PlayAssetAnimations();
        }
    }
}

// The first argument carries the product to look for; SelectTab passes 0 there when it opens the
// order screen without one.
void MainMenuViewModel::findItemInOrderPanel(const std::string& productId)
{
    StateService::Instance()->GoToOrderState(ParseInt(productId), 0, 0);
}

// Takes a picture of the boutique and hides its layout text in the pixels, so that one image file
// holds both. The file is named after the boutique and its path is stored under slot 1, where the
// "Read Json" button finds it. Without a capturer nothing happens, and when the capture gives no
// picture the slot stays unchanged.
void MainMenuViewModel::SaveBoutiqueLayoutPicture()
{
    const auto capturer = Game().ScreenCapturer;
    if (!capturer)
        return;
    // The picture comes frames later, when the panel may be gone.
    capturer->CaptureScreen(DecorateViewModel::BoutiqueSnapshotRect(),
                            Weak(this,
                                 [](Handle<Texture2D> texture) {
                                     auto& game = Game();
                                     // Cleared before anything that can fail, so that the early
                                     // return below doesn't leave the game in its snapshot state.
                                     game.IsSnapshotStat = false;
                                     const auto player = game.UserDataService;
                                     // The boutique is looked up when the picture arrives, not
                                     // when the button was pressed. Layout, file name and slot all
                                     // take it from the same place, so they agree with one
                                     // another.
                                     const std::string layout =
                                         player->GetBoutiqueMetaStrByBoutiqueId(game.CurrentBoutiqueId);
                                     Log::Info("jsonData length : {}", layout.size());
                                     Image picture = texture->Pixels();
                                     try {
                                         BoutiqueLayoutPicture::Write(picture, layout);
                                     } catch (const ArgumentError& error) {
                                         // No picture is kept, and slot 1 keeps what it had.
                                         Log::Error("The boutique layout picture is not saved: {}", error.what());
                                         return;
                                     }
                                     // Two forms of the path are needed: the slot keeps the
                                     // relative one, which still holds when the data folder moves,
                                     // and the file functions get the absolute one. Boutique 3
                                     // gives "LocalData/boutique_slot_3.png".
                                     const std::string path =
                                         fmt::format("LocalData/boutique_slot_{}.png", game.CurrentBoutiqueId);
                                     const std::string file = Path::Join(Application::Settings().DataFolder, path);
                                     // The folder may not exist yet on the first save, and writing
                                     // a file doesn't create it.
                                     Directory::Create(Path::DirectoryName(file));
                                     // The format has to be lossless, as PNG is: the layout is
                                     // stored in the pixel values, and a format such as JPEG would
                                     // alter them and make it unreadable.
                                     File::WriteAllBytes(file, picture.EncodePng());
                                     // The slot is changed last, after the file is written, so it
                                     // never points to a picture that failed on the way.
                                     player->SaveUserBoutiqueSlot(1, game.CurrentBoutiqueId, path);
                                 }),
                            [] {});
}

// Dresses character 1 in the items named by the typed contest text and stores the outfit. When
// that character isn't in the scene or has no equipment controller, nothing is changed or saved.
void MainMenuViewModel::WearMetaItems()
{
    auto& game = Game();
    const auto items = game.ContestService->ResolveMetaStrintoItemIdBeta(DevPanel._ContestMeta);
    Ptr<QoxaCharacter> wearer;
    for (const auto& character : game.CharacterService->CharacterList)
        if (character && character->CharacterId() == 1) {
            wearer = character;
            break;
        }
    const auto equipment = wearer ? wearer->EquipmentController : Handle<EquipmentController>();
    if (!equipment)
        return;
    // The old clothes come off first, or pieces that the new outfit doesn't replace would stay on.
    // The heel height is adjusted after the new items are on, since it depends on the shoes worn,
    // and the reload comes last to take in the result.
    equipment->UnequipAllItems(false);
    equipment->EquipAllItems(items, false);
    equipment->AdjustHeelHeight();
    equipment->ReloadJsonItems(Vessa::Vorn::CosmeticPart::All, true);
    const auto player = UserDataService();
    // What is saved is read back from the equipment, not taken from the list asked for, so the
    // save matches what the character really wears. Without a row for the character, the outfit is
    // shown but not kept.
    if (const auto row = player->GetUserCharacterByCharacterId(1))
        player->SaveUserCharacterWornItems(row, equipment->GetEquippedItems());
}

// Asks for a poll with the app's version, a level and whether the player has ever paid. A level
// above 0 is sent as given, which lets a tester pose as another player; 0 or less stands for the
// player's real level. Without the poll service it does nothing.
void MainMenuViewModel::AskForPoll(int level)
{
    const auto polls = ServiceContainer::TryResolve<Vessa::Services::Polljoy::IPolljoyService>();
    if (!polls)
        return;
    using Vessa::Services::Polljoy::UserType;
    polls->GetPoll({.AppVersion = VessaApplicationDetails::CurrentDetails()->ApplicationVersion,
                    .Level = level > 0 ? level : UserDataService()->UserData()->UserLevel.Get(),
                    .User = Vessa::CustomerService::CustomerService::HasUserPay() ? UserType::Pay : UserType::NonPay,
                    .Tags = ""});
}

// Starts the download and returns. The answer is passed on to the main thread, because
// InstallProgress replaces the save and may quit the game; the folder's name is copied for the
// way, as the reference ends with the callback. No view model is captured, so leaving the menu
// doesn't stop a restore.
void MainMenuViewModel::RestoreProgress(const std::string& url)
{
    // No answer comes when the archive cannot be fetched or unpacked: then nothing changes and the game goes on.
    StandardCloudBackupManager::GetLatestS3(
        url, [](const std::string& folder) { Vessa::Net::HandToMainThread([folder] { InstallProgress(folder); }); });
}

// Puts an unpacked backup in place of the player's progress. True means that the game is quitting;
// false means that it goes on with the save it had, because there was no folder, no database or
// the copy didn't succeed. It has to run on the main thread, as RestoreProgress arranges.
bool MainMenuViewModel::InstallProgress(const std::string& folder)
{
    const auto database = ServiceContainer::TryResolve<DatabaseManager>();
    if (folder.empty() || !database)
        return false;
    // A backup that holds no file of a player's progress replaces nothing; the preferences are taken over anew and
    // the game quits, as after any restore.
    if (!BackupFiles::HoldsProgress(folder)) {
        Log::Warning("The backup holds no file of a player's progress: nothing is copied");
        // The database is closed before the preferences are replaced and the game quits, though
        // its files aren't touched on this path. The answer is true all the same, since it tells
        // of the quitting and not of any restored progress.
        database->Disconnect();
        BackupFiles::TakeOverPreferences();
        Application::Quit();
        return true;
    }
    // Every file goes in, or none: half a backup beside half of the old save would be neither. After a failure the
    // game goes on with its own save as it was.
    if (BackupFiles::RestoreProgress(folder, *database) != BackupFiles::Outcome::Restored) {
        Log::Error("The progress of the backup was not restored: the player's own files are kept");
        return false;
    }
    // The running game still holds the old progress in memory. It has to end here so that the next
    // start reads the restored files, instead of going on from the old state.
    Application::Quit();
    return true;
}
