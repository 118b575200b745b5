/*
 * Adds a set of developer commands to the console on the same scene object, once, at the first
 * frame. Each command is a function that takes the argument words and returns the lines to print.
 * Singletons such as the player, the stash or the game are looked up when a command runs, not when
 * it is added, so a scene without them gets a line saying so. Bad arguments are answered with a
 * usage line before anything is changed. The daily reward command works through a member function,
 * because its service is kept between runs.
 */
#include "devtools/gui/DevCommands.h"

#include "controller/GameController.h"
#include "devtools/autoplayer/AutoPlayer.h"
#include "devtools/gui/DevConsole.h"
#include "devtools/gui/HUDFPS.h"
#include "engine/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "features/seasonpass/AddStashGemView.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/store/DailyRewardService.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "services/platform/AppleSignInService.h"
#include "services/platform/GoogleSignInService.h"
#include "simulation/CharacterService.h"
#include "social/UserProfile.h"

using Lines = std::optional<std::vector<std::string>>;

// Works at the first frame rather than on enabling, because DevConsole::OnEnable empties the
// command list and would drop anything added before it. Without an ExtendCommand on the object
// nothing is added.
void DevCommands::OnFirstFrame()
{
    const Handle<ExtendCommand> console = GetComponent<ExtendCommand>();
    if (!console)
        return;
    // The first run adds the counter, and later runs switch it between enabled and disabled. The
    // empty Lines prints nothing beyond the echoed command.
    console->AddCommand("fps", "show or hide the frame rate.", [self = Handle<DevCommands>(this)](const auto&) {
        const Handle<HUDFPS> counter = self->GetComponent<HUDFPS>();
        if (!counter) {
            // Below the console button, clear of the dock and of the game's own buttons.
            const Handle<HUDFPS> added = self->GetObject()->AddComponent<HUDFPS>();
            // Placed by the right edge with a gap of 60: on a screen 1920 wide, a widget 100 wide
            // starts at 1920 - 100 - 60 = 1760. With a height of 1080, Y is 594.
            added->widgetRect.X = static_cast<float>(Screen::Width()) - added->widgetRect.Width - 60;
            added->widgetRect.Y = static_cast<float>(Screen::Height()) * 0.55f;
        } else
            counter->SetEnabled(!counter->IsEnabled());
        return Lines{};
    });
    console->AddCommand("autoplay", "autoplay run | stop: the automatic player plays, or stops.",
                        [](const std::vector<std::string>& words) {
                            const Handle<AutoPlayer> player = AutoPlayer::Instance();
                            if (!player)
                                return Lines{{"There is no automatic player in this scene"}};
                            if (words.front() == "run") {
                                player->Run();
                                return Lines{{"The automatic player plays"}};
                            }
                            if (words.front() == "stop") {
                                player->Stop();
                                return Lines{{"The automatic player has stopped"}};
                            }
                            return Lines{{"autoplay takes run or stop"}};
                        });
    console->AddCommand("stashgem", "stashgem N: N gems into the stylish stash, as a poll's reward, and its note.",
                        [](const std::vector<std::string>& words) {
                            // Text that is no number gives an empty result, so one check refuses
                            // it together with zero and negative counts. The number is judged
                            // before the stash, so a bad one gets the usage line even where there
                            // is no stash.
                            const auto gems = TryParseInt(words.front());
                            const auto stash = StylishStashService::Instance();
                            if (!gems || *gems <= 0)
                                return Lines{{"stashgem takes a number above 0"}};
                            if (!stash)
                                return Lines{{"There is no stylish stash in this scene"}};
                            stash->AddStashGem(*gems);
                            AddStashGemView::Show();
                            // Read after the add, so the line shows the new total and not the
                            // number typed.
                            return Lines{{fmt::format("The stash holds {} gems", stash->StashGem())}};
                        });
    console->AddCommand(
        "dailyreward",
        "dailyreward [add DAY TYPE ID AMOUNT | claim]: the daily reward's day and rows, a row more, or today's claim.",
        [self = Handle<DevCommands>(this)](const std::vector<std::string>& words) {
            return Lines{self->DailyReward(words)};
        });
    // One service is made here and captured by the command, so that every later "signin" works
    // with the same sign-in state. Firebase is initialized before any login can be asked for.
    const auto cloud = New<Vessa::GoogleSignInService>();
    cloud->InitializeFirebase();
    console->AddCommand("signin",
                        "signin cloud | apple | out: sign in to the cloud account, or as Apple's would, or out of it.",
                        [self = Handle<DevCommands>(this), cloud](const std::vector<std::string>& words) {
                            const std::string& verb = words.front();
                            if (verb == "cloud") {
                                cloud->LoginGoogle();
                                return Lines{{"Asking for the account's name"}};
                            }
                            if (verb == "apple") {
                                const auto apple = self->GetObject()->GetOrAddComponent<Vessa::AppleSignInService>();
                                if (!apple->IsSupported())
                                    return Lines{{"There is no server to sign in with"}};
                                // The command has to return its lines now, so the user that
                                // arrives through the callback is written to the log instead of
                                // the console.
                                apple->QuickLogin([](const Vessa::AppleSignInService::User& user) {
                                    Log::Info("Signed in as {}", user.UserId);
                                });
                                return Lines{{"Asking for the account's name"}};
                            }
                            if (verb == "out") {
                                cloud->LogoutGoogle();
                                return Lines{{"Signed out"}};
                            }
                            // Any other word ends up here and changes nothing, so "signin status"
                            // simply reports who is signed in to the cloud account. A sign-in made
                            // through "apple" is not looked at.
                            const auto& user = cloud->CurrentUser();
                            return Lines{{user ? fmt::format("Signed in as {} ({})", user->DisplayName, user->UserId)
                                               : std::string("Not signed in")}};
                        });
    console->AddCommand("club",
                        "club member | none: the player counts as a club member, whom the share buttons are shown "
                        "to, or as in no club.",
                        [](const std::vector<std::string>& words) {
                            // An empty word stands in for a missing argument and is then refused
                            // like any other unknown word.
                            const std::string verb = words.empty() ? "" : words.front();
                            if (verb != "member" && verb != "none")
                                return Lines{{"club takes member or none"}};
                            // Both accepted words set the flag outright, so repeating a command
                            // changes nothing further.
                            UserProfile::DeveloperClubMember = verb == "member";
                            return Lines{{UserProfile::DeveloperClubMember ? "The player counts as a club member"
                                                                           : "The player is in no club"}};
                        });
    console->AddCommand(
        "assist",
        "assist cash | gem | xp | ticket: the next shopper helped pays so, whatever she would draw; assist ask: every "
        "shopper asks for a hand, or no longer.",
        [](const std::vector<std::string>& words) {
            using Kind = Korrin::Services::CharacterService::AssistRewardKind;
            // Built on the first run and kept. The console lowers the case of the command's name
            // only, not of its arguments, so "assist Cash" finds no entry and gets the usage line.
            static const std::map<std::string, Kind> kinds{
                {"cash", Kind::Cash}, {"gem", Kind::Gem}, {"xp", Kind::XP}, {"ticket", Kind::Ticket}};
            const auto game = GameController::Instance();
            const auto characters = game ? game->CharacterService : nullptr;
            if (!characters)
                return Lines{{"There are no shoppers in this scene"}};
            // Handled ahead of the table, since "ask" is a switch and not a kind of reward. The
            // reply reads the flag after the toggle, so it tells the new state.
            if (words.front() == "ask") {
                game->ToggleShopperAssist();
                return Lines{{characters->CheatAssistEnabled ? "Every shopper asks for a hand"
                                                             : "Shoppers ask for a hand now and then"}};
            }
            const auto kind = kinds.find(words.front());
            if (kind == kinds.end())
                return Lines{{"assist takes cash, gem, xp, ticket or ask"}};
            // There is one slot, not a queue: "assist cash" followed by "assist gem" leaves gem.
            characters->CheatNextAssistReward = kind->second;
            return Lines{{fmt::format("The next shopper helped pays {}", kind->first)}};
        });
    console->AddCommand("timescale", "timescale N: game time runs N times as fast.",
                        [](const std::vector<std::string>& words) {
                            // Zero is accepted as well as fractions; only negative numbers and
                            // text that does not parse are refused. The developer windows take
                            // their time from the unscaled clock, so the console can still be used
                            // to raise the scale again from 0.
                            const auto scale = TryParseFloat(words.front());
                            if (!scale || *scale < 0)
                                return Lines{{"timescale takes a number of 0 or more"}};
                            Time::SetScale(*scale);
                            return Lines{{fmt::format("time scale {}", *scale)}};
                        });
}

// Without a verb it prints the state and the rows. "add" appends a row and then falls through to
// that same listing, while "claim" returns its own lines, and any other word is refused.
std::vector<std::string> DevCommands::DailyReward(const std::vector<std::string>& words)
{
    using Korrin::Services::DailyRewardService;
    const auto player = UserDataService::Instance();
    if (!player)
        return {"There is no save in this scene"};
    // The service is kept in the member, so rows added by one command are still there for the next
    // "dailyreward" or "claim".
    if (!_dailyReward)
        _dailyReward = New<DailyRewardService>(player);
    const std::string& verb = words.front();
    if (verb == "add") {
        // Five words are the verb and its four values, as in "add 3 coin 0 50". With any other
        // count all four values stay empty, so the single check below covers a wrong count and a
        // wrong value alike, and no word is read past the end.
        const auto day = words.size() == 5 ? TryParseInt(words[1]) : std::nullopt;
        const auto type = words.size() == 5
                              ? TryParseEnum<DailyRewardService::DailyRewardType>(words[2], LetterCase::Any)
                              : std::nullopt;
        const auto id = words.size() == 5 ? TryParseInt(words[3]) : std::nullopt;
        const auto amount = words.size() == 5 ? TryParseInt(words[4]) : std::nullopt;
        // Days count from 1 and an amount may be 0. The id only has to be a whole number; it is
        // not checked against anything here.
        if (!day || *day < 1 || !type || !id || !amount || *amount < 0)
            return {"dailyreward add takes a day from 1, a kind (coin, gem, product, look, wallpaper, floor_tile, "
                    "furniture, pose), an id and an amount"};
        // Rows are appended without looking for one of the same day, so adding day 3 twice lists
        // two rows for day 3.
        _dailyReward->DailyRewardList.push_back({*day, *type, *id, *amount});
    } else if (verb == "claim") {
        std::vector<std::string> said;
        _dailyReward->Init([&said](bool granted) {
            said.push_back(granted ? fmt::format("Day {} is claimed", DailyRewardService::DayCount())
                                   : std::string("No daily reward is due"));
        });
        if (said.empty())
            said.push_back("The server's time has not come yet");
        return said;
    } else if (!verb.empty())
        return {"dailyreward takes add or claim"};
    // The smallest date marks that no claim was made and is shown as "never", so the line can read
    // "Day 4, last claimed never; a claim is due".
    std::vector<std::string> lines{fmt::format(
        "Day {}, last claimed {}; {}", DailyRewardService::DayCount(),
        DailyRewardService::LastClaim() == DateTime::MinValue() ? "never" : DailyRewardService::LastClaim().ToIso8601(),
        _dailyReward->CanGetReward() ? "a claim is due" : "no claim is due")};
    // Lists every row the service holds, in its own order, so a row just added comes last. An
    // amount of 50 ends the line with "x50".
    for (const auto& row : _dailyReward->DailyRewardList)
        lines.push_back(fmt::format("day {}: {} {} x{}", row.date, EnumName(row.type), row.id, row.amount));
    return lines;
}

DESCRIBE(DevCommands)
{
    Base<Component>();
}
