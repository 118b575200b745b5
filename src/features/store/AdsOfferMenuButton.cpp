/*
 * Keeps the offer button on the main menu in step with the offer service and the menu. The first
 * frame subscribes its handlers and then runs them by hand, so the button is right before anything
 * changes. One handler picks lit or grey and runs the shake, one writes the seconds, and one
 * decides whether the button is shown, which also loads its icon. The handlers look the service
 * and the menu up afresh and cope with either being null.
 */
#include "features/store/AdsOfferMenuButton.h"

#include "controller/GameController.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "features/store/AdsOfferService.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/bindings/PictureFile.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/mainmenu/IMainMenu.h"

namespace {

constexpr Color Off{141 / 255.0f, 141 / 255.0f, 141 / 255.0f, 1};
constexpr Color On{23 / 255.0f, 177 / 255.0f, 197 / 255.0f, 1};

Ptr<IMainMenu> Menu()
{
    const auto game = GameController::Instance();
    return game ? game->MainMenu() : nullptr;
}

Ptr<Korrin::Services::AdsOfferService> Offers()
{
    const auto game = GameController::Instance();
    return game ? game->AdsOfferService : nullptr;
}

}

void AdsOfferMenuButton::OnFirstFrame()
{
    const auto menu = Menu();
    const auto offers = Offers();
    // Without a menu or an offer service the object hides itself and subscribes to nothing, so no
    // handler here brings it back.
    if (!menu || !offers)
        return GetObject()->SetActive(false);
    // The lambda captures nothing: a tap asks for the menu as it is at that moment, and does
    // nothing when there is none.
    AdsOfferButton->Clicked.Add(this, [] {
        if (const auto menu = Menu())
            menu->ShowAdsOfferPanelCommand.Execute();
    });
    const auto time = Weak(this, &AdsOfferMenuButton::OnAdsOfferTimeChanged);
    const auto shown = Weak(this, &AdsOfferMenuButton::OnAdsOfferIconReadyChanged);
    _watches.push_back(offers->EnabledAdsOffer.Watch(Weak(this, &AdsOfferMenuButton::OnShowAdsOfferChanged)));
    // These watches go by property name as text, so a property renamed in the menu has to be
    // renamed here too; the compiler does not notice a mismatch.
    for (const char* name :
         {"AdsOfferRemainingGameTime", "NextAdsOfferRemainingGameTime", "ShowNextAdsOfferRemainingTime"})
        _watches.push_back(menu->Watch(name, time));
    for (const char* name : {"AdsOfferIconReady", "AdsOfferIconTexture", "SelectedIndex"})
        _watches.push_back(menu->Watch(name, shown));
    OnShowAdsOfferChanged();
    OnAdsOfferTimeChanged();
    OnAdsOfferIconReadyChanged();
    OnAdsRewardedVideoAvailbleChanged();
}

void AdsOfferMenuButton::OnDestroy()
{
    // The endless shake goes with the button.
    Tweens::Kill(AdsOfferIcon);
    _watches.clear();
}

void AdsOfferMenuButton::OnShowAdsOfferChanged()
{
    const auto offers = Offers();
    // An offer that is enabled while one of its two pictures is still missing counts as not active
    // and stays grey.
    const bool active =
        offers && offers->EnabledAdsOffer && offers->IsIconDownloaded() && offers->IsRewardImageDownloaded();
    _activeAdsOfferButton = active;
    const auto icon = AdsOfferIcon->GetTransform();
    // The running loop is killed before the angle is reset, or it would turn the icon again.
    // Without the kill, a second lit state would put two loops on the same icon.
    Tweens::Kill(AdsOfferIcon);
    icon->SetLocalEulerAngles(Vector3::Zero);
    AdsOfferBtnBackground->SetColor(active ? On : Off);
    if (!active)
        return;
    // The angle is set back to zero at both ends of a round, so that no rest of a punch adds up
    // over the endless loops. The icon serves as the id, which is how the Kill above and the one
    // in OnDestroy find this sequence.
    Tweens::Sequence()
        .AppendCallback([icon] { icon->SetLocalEulerAngles(Vector3::Zero); })
        .AppendInterval(1)
        .Append(Tweens::PunchRotation(icon, {0, 0, 20}, 1, 5, 1).SetEase(Ease::OutSine))
        .AppendInterval(1.3f)
        .AppendCallback([icon] { icon->SetLocalEulerAngles(Vector3::Zero); })
        .SetLoops(-1)
        .SetId(AdsOfferIcon);
}

void AdsOfferMenuButton::OnAdsOfferTimeChanged()
{
    const auto menu = Menu();
    if (!menu)
        return;
    // Both counters run in tenths of a second: 2765 gives 276 in the division below, and 9 gives
    // 0. The flag chooses the wait for the next offer over the time that the present one has left.
    const int ticks = menu->ShowNextAdsOfferRemainingTime ? menu->NextAdsOfferRemainingGameTime.Get()
                                                          : menu->AdsOfferRemainingGameTime.Get();
    // Whole seconds, "276s", down to "0s" for the last ticks, and while there is nothing to count, as offline.
    AdsOfferTimerLabel->SetText(fmt::format("{}s", ticks / 10));
}

void AdsOfferMenuButton::OnAdsOfferIconReadyChanged()
{
    const auto menu = Menu();
    // Kept in a field because ShowAdsOfferButton is also reached from
    // OnAdsRewardedVideoAvailbleChanged, which does not ask the menu about the icon again.
    _adsOfferIconReady = menu && menu->AdsOfferIconReady();
    ShowAdsOfferButton();
}

void AdsOfferMenuButton::OnAdsRewardedVideoAvailbleChanged()
{
    ShowAdsOfferButton();
}

void AdsOfferMenuButton::ShowAdsOfferButton()
{
    const auto menu = Menu();
    const bool shown = menu && _adsOfferIconReady && menu->SelectedIndex == IMainMenu::NoTab;
    AdsOfferButton->GetObject()->SetActive(shown);
    // ShowIcon uses the menu without a null check, so it may be called only when shown is true,
    // which includes that there is a menu.
    if (shown)
        ShowIcon();
}

void AdsOfferMenuButton::ShowIcon()
{
    const std::string path = Menu()->AdsOfferIconTexture;
    // The exchange stores the new path and returns the old one. After "a.png", another "a.png"
    // returns here and "b.png" goes on to load. An empty path returns before the exchange, so the
    // remembered one stays.
    if (path.empty() || std::exchange(_iconPath, path) == path)
        return;
    PictureFile::Of(AdsOfferIcon)->Load(path, Weak(this, [this](const Handle<Texture2D>& texture) {
                                            AdsOfferIcon->SetMainTexture(texture);
                                        }));
}

DESCRIBE(AdsOfferMenuButton)
{
    Base<Component>();
    FIELDS(AdsOfferButton, AdsOfferIcon, AdsOfferTimerLabel, AdsOfferBtnBackground);
}
