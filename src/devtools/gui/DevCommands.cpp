#include "devtools/gui/DevCommands.h"

#include "devtools/autoplayer/AutoPlayer.h"
#include "devtools/gui/DevConsole.h"
#include "devtools/gui/HUDFPS.h"
#include "engine/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "features/seasonpass/AddStashGemView.h"
#include "features/seasonpass/StylishStashService.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"

using Lines = std::optional<std::vector<std::string>>;

void DevCommands::OnFirstFrame()
{
    const Handle<ExtendCommand> console = GetComponent<ExtendCommand>();
    if (!console)
        return;
    console->AddCommand("fps", "show or hide the frame rate.", [self = Handle<DevCommands>(this)](const auto&) {
        const Handle<HUDFPS> counter = self->GetComponent<HUDFPS>();
        if (!counter) {
            // Below the console button, clear of the dock and of the game's own buttons.
            const Handle<HUDFPS> added = self->GetObject()->AddComponent<HUDFPS>();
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
                            const auto gems = TryParseInt(words.front());
                            const auto stash = StylishStashService::Instance();
                            if (!gems || *gems <= 0)
                                return Lines{{"stashgem takes a number above 0"}};
                            if (!stash)
                                return Lines{{"There is no stylish stash in this scene"}};
                            stash->AddStashGem(*gems);
                            AddStashGemView::Show();
                            return Lines{{fmt::format("The stash holds {} gems", stash->StashGem())}};
                        });
    console->AddCommand("timescale", "timescale N: game time runs N times as fast.",
                        [](const std::vector<std::string>& words) {
                            const auto scale = TryParseFloat(words.front());
                            if (!scale || *scale < 0)
                                return Lines{{"timescale takes a number of 0 or more"}};
                            Time::SetScale(*scale);
                            return Lines{{fmt::format("time scale {}", *scale)}};
                        });
}

DESCRIBE(DevCommands)
{
    Base<Component>();
}
