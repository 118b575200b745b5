#include "features/contests/ContestViewModel.h"

#include "features/clubs/profile/ProfilePanelViewModel.h"

#include "app/GameController.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRewardItem.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "engine/render/Camera.h"
#include "features/build/DecorateViewModel.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestSystemWebService.h"
#include "features/contests/ContestTipViewModel.h"
#include "features/contests/WinnerItemsPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/RewardData.h"
#include "features/settings/AlertFactory.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sound/SoundService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/threading/Tasks.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/ScreenCapturer.h"
#include "simulation/CharacterService.h"
#include "ui/mainmenu/StateService.h"
#include "ui/mainmenu/statusbar/StatusBarViewModel.h"

#include <algorithm>
#include <fmt/format.h>

using Korrin::Services::ContestService;
using State = ContestViewModel::ContestViewState;

// Boutique snapshot

void ContestViewModel::OnEnterSnapshotBoutique()
{
    DropSnapshot();
    SnapshotMessage = "Snapshot first";
    if (const auto contests = Contests())
        contests->IsSnapshotBoutique = true;
    if (const auto game = GameController::Instance();
        const auto characters = game ? game->CharacterService : Ptr<Korrin::Services::CharacterService>{})
        characters->ShowCharacters(false);
}

void ContestViewModel::OnLeaveSnapshotBoutique()
{
    DropSnapshot();
    if (const auto contests = Contests())
        contests->IsSnapshotBoutique = false;
    if (const auto game = GameController::Instance();
        const auto characters = game ? game->CharacterService : Ptr<Korrin::Services::CharacterService>{})
        characters->HideCharacters();
}

void ContestViewModel::DropSnapshot()
{
    Replace(SnapshotTex);
    _isCapturing = false;
    IsSubmitting = false;
}

void ContestViewModel::Snap()
{
    const auto game = GameController::Instance();
    const auto capturer = game ? game->ScreenCapturer : Handle<Vessa::ScreenCapturer>{};
    if (!capturer || _isCapturing)
        return;
    _isCapturing = true;
    const auto camera = capturer->GetComponent<Camera>();
    const auto clearFlags = camera->ClearFlags;
    const auto background = camera->BackgroundColor;
    const auto restore = Vessa::ScreenCapturer::HideAllOtherCameras(camera);
    // The boutique keeps its own backdrop in the picture: a cleared one shows as a dark band above the walls.
    camera->ClearFlags = clearFlags;
    camera->BackgroundColor = background;
    const int visit = _visit;
    capturer->CaptureScreen(DecorateViewModel::BoutiqueSnapshotRect(),
                            Weak(this,
                                 [this, restore, visit](Handle<Texture2D> texture) {
                                     restore();
                                     if (visit != _visit || _state != State::SnapshotBoutique) {
                                         Destroy(texture);
                                         return;
                                     }
                                     _isCapturing = false;
                                     Replace(SnapshotTex, texture);
                                     SnapshotMessage = "";
                                 }),
                            Weak(this, [this, restore, visit] {
                                restore();
                                if (visit != _visit)
                                    return;
                                _isCapturing = false;
                                Replace(SnapshotTex);
                                SnapshotMessage = "Snapshot first";
                            }));
}

void ContestViewModel::SnapCancel()
{
    if (_isCapturing)
        return;
    Replace(SnapshotTex);
    SnapshotMessage = "Snapshot first";
}

void ContestViewModel::Submit()
{
    const auto contests = Contests();
    const auto picture = SnapshotTex.Get();
    if (!contests || IsSubmitting)
        return;
    // No picture, a failed one, or one still being taken: nothing can be sent yet.
    if (!picture || _isCapturing) {
        SnapshotMessage = "Snapshot first";
        ShowAlert(AlertFactory::CreateContestNoSnapShotAlert());
        return;
    }
    IsSubmitting = true;
    const auto contest = _contest;
    const int visit = _visit;
    contests->SubmitSnapshot(
        contest, picture, false, nullptr, Weak(this, [this, visit, contest](bool success, int code) {
            if (visit != _visit || _state != State::SnapshotBoutique)
                return;
            IsSubmitting = false;
            if (!success) {
                ShowAlert(code == -1 ? AlertFactory::CreateContestKeyNotEnoughAlert()
                                     : AlertFactory::CreateNetworkProblemAlert(""));
                return;
            }
            if (const auto game = GameController::Instance(); game && game->ContestRequirementService)
                game->ContestRequirementService->RemoveActiveContest();
            const auto service = Contests();
            ShowAlert(AlertFactory::CreateContestSubmitedAlert(
                service->GetContestEnterRemainingTime(contest),
                std::to_string(ContestService::GetContestVotingHours(*contest))));
            ChangeState(State::MainMenu);
        }));
}
