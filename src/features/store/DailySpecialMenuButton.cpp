/*
 * Shows, hides and times the daily specials' button. The first frame wires the click and has
 * Refresh run on a change of the menu's SelectedIndex and on a repeating call; Refresh works the
 * state out afresh, so no earlier result is kept.
 */
#include "features/store/DailySpecialMenuButton.h"

#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "foundation/converters/Converters.h"
#include "foundation/time/GameTime.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/mainmenu/IMainMenu.h"

namespace {

Ptr<IMainMenu> Menu()
{
    const auto game = GameController::Instance();
    return game ? game->MainMenu() : nullptr;
}

}

void DailySpecialMenuButton::OnFirstFrame()
{
    const auto menu = Menu();
    // Without a menu nothing is wired or repeated, so nothing here switches the object on again.
    if (!menu)
        return GetObject()->SetActive(false);
    DailySpecialButton->Clicked.Add(this, [] {
        if (const auto menu = Menu())
            menu->ShowDailySpecial({});
    });
    _watches.push_back(menu->Watch("SelectedIndex", Weak(this, &DailySpecialMenuButton::Refresh)));
    // The server's time, the player's level and the day all come and go while the menu is open.
    CallRepeating(0, 1, Weak(this, &DailySpecialMenuButton::Refresh));
}

void DailySpecialMenuButton::OnDestroy()
{
    _watches.clear();
}

void DailySpecialMenuButton::Refresh()
{
    const auto game = GameController::Instance();
    const auto menu = Menu();
    const auto data = UserDataService::Instance();
    // The pointer tests come first: && stops at the first false, so no null is read when a service
    // is not there.
    const bool shown = game && menu && data && menu->SelectedIndex == IMainMenu::NoTab &&
                       !game->IsDailySpecialLocked() && data->IsDailySpecialItemAvailable();
    DailySpecialButton->GetObject()->SetActive(shown);
    if (shown) {
        const TimeSpan left = data->DailySpecialTimeRemaining();
        // Exactly 0 seconds still goes through the converter; only a negative rest reads
        // "Expiring".
        DailySpecialTimerLabel->SetText(
            left.TotalSeconds() < 0 ? "Expiring" : Converters::TimerText.Convert(left.TotalSeconds(), 2).ToString());
    }
}

DESCRIBE(DailySpecialMenuButton)
{
    Base<Component>();
    FIELDS(DailySpecialButton, DailySpecialTimerLabel);
}
