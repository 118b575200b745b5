/*
 * Runs the founding of a club from the typed name to the payment. DoCreateClub asks whether the
 * gems suffice, checks the name and sends the request; OnCreated takes the answer on the main
 * thread and starts the social set-up; OnSocialSetUp charges the gems and closes the panel. A
 * failure at any stage ends the chain with an alert, before SpendGem is reached. LoadStatus
 * follows the request, and _SelfPopup tells Dispose whether the player went back.
 */
#include "features/clubs/ClubCreatePanelViewModel.h"

#include "app/Setup.h"
#include "controller/GameController.h"
#include "data/economy/GeneralConfig.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/FilterService.h"
#include "kits/widgets/text/Markup.h"
#include "net/NetworkThreads.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "simulation/CharacterService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/QueuePopupService.h"

#include "runtime/Log.h"
#include <fmt/format.h>

using Korrin::Services::QoxaGoogleAnalyticsService;
using Korrin::Services::QueuePopupState;

void ClubCreatePanelViewModel::Init(Params param)
{
    FROM = std::move(param.FROM);
    // A setting that is missing or no number gives a price of 0.
    Gem = TryParseInt(UserDataService()->GetGeneralConfigValue(DB::GeneralConfigType::SocialCreateClubGemRequire))
              .value_or(0);
    QoxaGoogleAnalyticsService::Instance()->LogScreen("SocialCreateClub");
}

std::string ClubCreatePanelViewModel::ConvertStringToHex(const std::string& digits)
{
    std::string hex;
    // Pairs are not padded, so the length of the result varies: "05" gives "5". An odd last digit
    // stands alone, so "205" is read as 20 and 5 and gives "145". A pair that is no number counts
    // as 0.
    for (size_t at = 0; at < digits.size(); at += 2)
        hex += fmt::format("{:X}", TryParseInt(digits.substr(at, 2)).value_or(0));
    return hex;
}

std::string ClubCreatePanelViewModel::ConvertDateTimegToHex(const DateTime& date)
{
    return ConvertStringToHex(fmt::format("{:02}{:02}{:02}{:02}{:02}{:02}", date.Year() % 100, date.Month(), date.Day(),
                                          date.Hour(), date.Minute(), date.Second()));
}

std::string ClubCreatePanelViewModel::ProposedName(const std::string& userId, const DateTime& now)
{
    // For 2030-05-17 09:05:00 the sum is 2066, read as 20 and 66, which gives "1442"; a user id
    // "abc123" then yields "Fashion Club abc1442". Different times can share a sum, so the name is
    // a suggestion and not unique. An id shorter than three characters is used whole.
    const int sum = now.Year() + now.Month() + now.Day() + now.Hour() + now.Minute() + now.Second();
    return "Fashion Club " + userId.substr(0, 3) + ConvertStringToHex(std::to_string(sum));
}

void ClubCreatePanelViewModel::DoBackPanel()
{
    // Set before closing, because Dispose reads it to report this name and to leave the characters
    // as they are.
    _SelfPopup = "ClubCreate";
    GameController::Instance()->QueuePopupService->EnqueuePopupState(QueuePopupState::ClubFind);
    DoClose();
}

bool ClubCreatePanelViewModel::DoBack()
{
    if (FROM.empty())
        return DoClose();
    DoBackPanel();
    return true;
}

// The checks sit in the callback, so they run once the gem check has answered yes. Validity and
// length are judged on the cleaned name, the one that is sent, so symbols taken out do not count
// against the limit.
void ClubCreatePanelViewModel::DoCreateClub(const std::string& name)
{
    const auto check = Weak(this, [this, name](bool canPay) {
        if (!canPay)
            return;
        if (name.empty())
            return ShowAlert(AlertFactory::CreateAttentionAlert("Please enter a club name."));
        const std::string cleaned = FilterService::RemoveEmoji(name, false);
        // Blanks, and the symbols that the cleaning takes out, make no name either.
        if (Strings::Trim(cleaned).empty())
            return ShowAlert(AlertFactory::CreateAttentionAlert("Please enter a club name."));
        if (!FilterService::IsValidString(cleaned))
            return ShowAlert(AlertFactory::CreateAttentionAlert("Please try another club name."));
        const int length = Strings::Length(cleaned);
        if (length > ClubService::CLUB_NAME_LIMIT)
            return ShowAlert(AlertFactory::CreateAttentionAlert(fmt::format(ClubService::OverCharacterLimitText,
                                                                            ClubService::CLUB_NAME_LIMIT, length)),
                             [] {});
        Log::Info("Try Create Club: {}", cleaned);
        // Set before the request, so that an answer that comes at once is not overwritten.
        LoadStatus = LoadingStatus::LOADING;
        ClubService()->CreateClub(DynamoDBService::MyUserProfile(), cleaned,
                                  Weak(this, [this, cleaned](LoadingStatus status, const std::string& reason) {
                                      // The answer is handed to the main thread, with status and
                                      // reason captured by value because the reference ends with
                                      // this callback. Weak wraps both stages, since the panel may
                                      // close during either wait.
                                      Vessa::Net::HandToMainThread(Weak(this, [this, status, reason, cleaned] {
                                          OnCreated(status, reason, cleaned);
                                      }));
                                  }));
    });
    GameController::Instance()->SpendCurrency(CurrencyType::CURRENCY_GEM, Gem, check, TransactionPlace::CREATE_CLUB,
                                              true);
}

void ClubCreatePanelViewModel::OnCreated(LoadingStatus status, const std::string& reason, const std::string&)
{
    // Only FAIL stops here; any other status goes on and is kept for OnSocialSetUp.
    if (status == LoadingStatus::FAIL) {
        LoadStatus = LoadingStatus::FAIL;
        // A given reason is outside text and is escaped so that it is not read as markup;
        // RefusedText is our own.
        ShowAlert(AlertFactory::CreateAttentionAlert(reason.empty() ? RefusedText : Ui::StyledText::Escape(reason)));
        return;
    }
    ClubService()->SaveClubId();
    Setup::RegisterSocialMediaService(
        Weak(this, [this, status](LoadingStatus setUp) { OnSocialSetUp(status, setUp); }));
}

void ClubCreatePanelViewModel::OnSocialSetUp(LoadingStatus created, LoadingStatus setUp)
{
    // Takes the result of the founding, not of the set-up: a failed set-up shows in the alert
    // alone.
    LoadStatus = created;
    const std::string clubName = Ui::StyledText::Escape(ClubService()->MyClubInfo->ClubDisplayName);
    if (setUp != LoadingStatus::SUCCESS) {
        ShowAlert(AlertFactory::CreateCustomAlert("SORRY",
                                                  "We couldn't create the club " + clubName + " - please try later."));
        return;
    }
    QoxaGoogleAnalyticsService::Instance()->LogSocialWithLevelEvent("Create_Club",
                                                                    DynamoDBService::MyUserProfile()->UserLevel());
    UserDataService()->SpendGem(Gem, TransactionPlace::CREATE_CLUB);
    // The callback captures nothing of the panel, which closes just below, and looks the game up
    // again when it runs.
    ShowAlert(AlertFactory::CreateCustomAlert("SUCCESS!", "Your new club " + clubName + " has been created"), [] {
        if (const auto game = GameController::Instance(); game && game->StatusBar())
            game->StatusBar()->SocialCommand.Execute();
    });
    StatisticsService()->LogClubStatus("create_club");
    DoClose();
}

// After DoBackPanel it reports the stored name and returns early; on any other way out it shows
// the characters again and reports without a name.
void ClubCreatePanelViewModel::Dispose()
{
    BaseNetworkViewModel::Dispose();
    if (!_SelfPopup.empty()) {
        ReportToOpener(_SelfPopup);
        return;
    }
    if (const auto game = GameController::Instance(); game && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    ReportToOpener();
}
