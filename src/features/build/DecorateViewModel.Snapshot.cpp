/*
 * Frames and captures a picture of the boutique, then either saves it to the gallery or holds it
 * for an advice request to the player's club. The two halves of the club route meet in
 * BoutiqueSnapshotTexture: Snap fills it and OnSendAdvice later uploads it, so a capture has to
 * come first. The second job here is to take a contest requirement's shortcut to the matching part
 * of the decorate screen, a popup or a panel. That runs in two steps, a change of state and then a
 * queued GoToCondition.
 */
#include "features/build/DecorateViewModel.h"
#include "controller/GameController.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Wallpaper.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/economy/MysterySet.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/clubs/ClubInfo.h"
#include "features/clubs/ClubService.h"
#include "features/contests/ContestService.h"
#include "features/events/MysteryService.h"
#include "features/store/SpecialDealService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"
#include "services/platform/ScreenCapturer.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

namespace {

/// The proportions of the picture that a boutique share uploads.
constexpr float SnapshotWidth = 1020;
constexpr float SnapshotHeight = 680;

}

// The frame is sized from the screen height alone and centred horizontally. On a 1280 by 800
// screen the height is 700, the width 700 * 1020 / 680 = 1050, the left edge (1280 - 1050) / 2 =
// 115 and the y offset 89. The left edge stays at zero or above as long as the screen is at least
// 1.3125 times as wide as it is high.
Rect DecorateViewModel::BoutiqueSnapshotRect()
{
    const auto screenWidth = static_cast<float>(Screen::Width());
    const auto screenHeight = static_cast<float>(Screen::Height());
    const float height = screenHeight * 0.875f;
    const float width = height * SnapshotWidth / SnapshotHeight;
    return {(screenWidth - width) * 0.5f, screenHeight * 89 / 800, width, height};
}

void DecorateViewModel::Snap()
{
    const auto game = GameController::Instance();
    const auto capturer = game->ScreenCapturer;
    // This exit comes before the cameras are hidden, so there is nothing to restore on it.
    if (!capturer)
        return;
    // Both callbacks below must call restore, or the other cameras would stay hidden after the
    // capture.
    const auto restore = Vessa::ScreenCapturer::HideAllOtherCameras(capturer->GetComponent<Camera>());
    capturer->CaptureScreen(BoutiqueSnapshotRect(),
                            Keep(this,
                                 [this, restore](Handle<Texture2D> texture) {
                                     // Runs ahead of the club check because that branch returns
                                     // early.
                                     restore();
                                     // Kept in a field because the upload happens in a later call,
                                     // once the player has sent the advice text.
                                     BoutiqueSnapshotTexture = texture;
                                     // Without a club there is nobody to ask: the picture goes to the album.
                                     if (!MyClub())
                                         return SaveSnapshotToGallery(texture);
                                     if (AskForAdvice) {
                                         AskForAdvice->Texture = texture;
                                         AskForAdvice->Enabled = true;
                                     }
                                 }),
                            Keep(this, [this, restore] {
                                restore();
                                ShowAlert(AlertFactory::CreateCustomAlert("Snapshot fail", "Snapshot fail"));
                            }));
}

Ptr<ClubInfo> DecorateViewModel::MyClub()
{
    // The checks run in this order because the id can be read only after the service and its
    // record are known to exist. Callers get null for a missing service, a missing record and the
    // placeholder alike.
    const auto clubs = ClubService();
    // A new club record's id "none" is the placeholder of no club at all.
    if (!clubs || !clubs->MyClubInfo.Get() || clubs->MyClubInfo->ClubId == "none")
        return nullptr;
    return clubs->MyClubInfo.Get();
}

void DecorateViewModel::SaveSnapshotToGallery(Handle<Texture2D> texture)
{
    // One handler serves both outcomes: it is the service's completion callback, and it is called
    // directly with false when there is no contest service, so the player sees the same failure
    // alert.
    const auto report = Weak(this, [this](bool saved) {
        ShowAlert(saved ? AlertFactory::CreateBoutiqueSnapshotSavedAlert() : AlertFactory::CreateSaveImageFaileAlert());
    });
    const auto contests = GameController::Instance()->ContestService;
    if (!contests)
        return report(false);
    contests->SaveBoutiquePicture(texture, report);
}

// The advice panel is disabled before anything else, so it closes even when there is no service to
// upload with. The callback copies text because the reference may no longer be valid when the
// upload finishes.
void DecorateViewModel::OnSendAdvice(const std::string& text)
{
    if (AskForAdvice)
        AskForAdvice->Enabled = false;
    const auto game = GameController::Instance();
    if (!game->ContestService)
        return;
    // The record is named by the steady clock's time in the player's own zone.
    game->ContestService->UploadImage(BoutiqueSnapshotTexture, Clock::SteadyNow().ToString(), false,
                                      Weak(this, [this, text](bool success, const std::string& address) {
                                          if (!success) {
                                              ShowAlert(AlertFactory::CreateNetworkProblemAlert(""));
                                              return;
                                          }
                                          LoadStatus = LoadingStatus::IDLE;
                                          // The chat shows the uploaded picture at both sizes.
                                          const auto game = GameController::Instance();
                                          // The message joins its parts with ";;", so text "Hi"
                                          // and address A give "Hi;;A;;A".
                                          if (const auto statusBar = game ? game->StatusBar() : nullptr)
                                              statusBar->ShareBoutiqueCommand.Execute(
                                                  fmt::format("{};;{};;{}", text, address, address));
                                          ShowAlert(AlertFactory::CreateCustomAlert("SUBMITTED", ""));
                                      }));
}

// Outside the decorate tab this enters the decorate state; inside it, an open furniture view is
// backed out of first, and any other state is left as it is. The jump itself is queued in all
// three cases, and its lambda captures the parameter by value because it reads the condition
// later.
void DecorateViewModel::OnContestRequirementGoCallback(const Ptr<ContestRequirementGoParameter>& parameter)
{
    if (!parameter || !parameter->ShortcutCondition)
        return;
    const auto game = GameController::Instance();
    if (!game->IsDecorateTabOpen)
        Korrin::Services::StateService::Instance()->GoToDecorateState();
    else if (State == UIState::Furniture)
        BuildViewModel->BackCommand.Execute();
    // After the change of state has been handled.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(
        Weak(this, [this, parameter] { GoToCondition(*parameter->ShortcutCondition); }));
}

void DecorateViewModel::GoToCondition(const DB::ContestRequirementContent& condition)
{
    using Label = DB::ContestRequirement::LabelType;
    const auto data = UserDataService();
    // IntValueOr is the fallback for an id below 1: values 0 and 12 give 12, while 5 and 12 give
    // 5.
    const int id = condition.IntValue >= 1 ? condition.IntValue : condition.IntValueOr;
    const std::string& label = condition.Label;
    // Floor tiles and wallpapers pass a fixed furniture type, whereas a furniture record below
    // supplies its own. An id that finds no record, or a label that matches no branch, leaves the
    // screen unchanged.
    if (label == Label::FloorTile) {
        if (const auto tile = data->GetFloorTile(id))
            ChooseFurnitureType(DB::FurnitureType::FloorTileId, tile->FloorTileId);
    } else if (label == Label::Wallpaper) {
        if (const auto wallpaper = data->GetWallpaper(id))
            ChooseFurnitureType(DB::FurnitureType::WallpaperId, wallpaper->WallpaperId);
    } else if (label == Label::Furniture) {
        if (const auto furniture = data->GetFurniture(id))
            ChooseFurnitureType(furniture->FurnitureTypeId, furniture->FurnitureId);
    } else if (label == Label::Type) {
        // Zero stands in for the element id, as the condition names a whole type and no single
        // piece.
        if (const auto type = data->GetFurnitureType(id))
            ChooseFurnitureType(type->FurnitureTypeId, 0);
    } else if (label == Label::Brand) {
        if (const auto maker = data->GetManufacturer(id)) {
            // This branch does not go through ChooseFurnitureType, which is handed its element id,
            // so the target is cleared here before the manufacturer is selected.
            BuildViewModel->TargetDecorateElementId = 0;
            OnManufacturerSelected(maker->ManufacturerId);
        }
    } else if (label == Label::Deal) {
        const auto game = GameController::Instance();
        // A deal that is not a user special deal leads to the tab of all furniture. One that is
        // opens its popup only while active; otherwise nothing happens.
        if (!data->IsUserSpecialDeal(id)) {
            ChooseFurnitureType(AllFurnitureTabIndex, 0);
        } else if (game->SpecialDealService && game->SpecialDealService->IsActiveDeal(id)) {
            // The deal's own popup sells it; the decorate screen is left for it.
            const auto states = Korrin::Services::StateService::Instance();
            states->GoToNormalState();
            // Queued before the switch to the popup state, so the entry is already waiting when
            // that state begins.
            if (game->QueuePopupService)
                game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::SpecialDeal);
            states->GoToPopupState();
        }
    } else if (label == Label::Collection) {
        const auto game = GameController::Instance();
        const auto mystery = game->MysteryService;
        // A missing service and an unknown set both yield null here and end the branch.
        if (const auto set = mystery ? mystery->GetMysterySetById(id) : nullptr) {
            // A set in the gacha pool leads to the tab of all furniture; any other set opens its
            // own mystery panel, provided the main menu exists.
            if (mystery->IsInGachaPool(set->MysterySetId))
                ChooseFurnitureType(AllFurnitureTabIndex, 0);
            else if (game->MainMenu())
                game->MainMenu()->ShowMysteryPanel(set->MysterySetId);
        }
    }
}
