#include "features/dressup/DressupViewModel.h"

#include "app/GameController.h"
#include "data/catalogue/Character.h"
#include "data/contests/Contest.h"
#include "features/contests/ContestService.h"
#include "features/dressup/CharacterDressupManager.h"
#include "features/dressup/DressupCameraImpl.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/settings/FilterParm.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "simulation/QoxaCharacter.h"

void DressupViewModel::ShowContestWithStaff(const Ptr<Korrin::Services::QoxaCharacter>& character, int contestId,
                                            bool selectDefault, bool)
{
    const auto data = UserDataService();
    if (_dressupManager) {
        CancelPreview(false);
        _dressupManager->OnClose();
        _dressupManager = nullptr;
    }
    PutBackMannequin();
    ClearContest();
    DressupBg = "";
    data->DressupFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    DressupMode = DressupModeEnum::Contest;
    CanTurn = true;
    ShowDownloadPanel = true;
    _didChange = false;
    const int characterId = character && character->Definition() ? character->Definition()->CharacterId
                                                                 : CharacterDressupManager::AvatarCharacterId;
    CanChangeLook = characterId == CharacterDressupManager::AvatarCharacterId;

    const auto contests = GameServices::Contests();
    _contest = contests ? contests->GetContest(contestId) : nullptr;
    if (!_contest || !FindRig() || !data->GetCharacter(characterId)) {
        _contest = nullptr;
        return StopOpening();
    }
    TitleBarText = _contest->Title;
    IsContest = true;
    ContestIcon = _contest->MoodboardIconPath();
    ContestBgTexture = _contest->FashionPath();
    ContestSubmissionCost = _contest->ReqKey;

    CreateCharacterManager(character, characterId, true);
    BuildOutfitSlots();
    _lastSelectedCat = DressupTabEnum::None;
    SelectedTab = DressupTabEnum::None;
    if (selectDefault)
        OnTabSelected(static_cast<int>(DressupTabEnum::Fashion));
    _isEntered = true;

    // The contest's own framing; its zoom level stays while the visit lasts.
    ZoomLevel = _contest->OptionalZoomLevel;
    if (const auto camera = _dressupManager->DressupCameraImpl) {
        if (_contest->OptionalZoomLevel == 2)
            camera->ZoomToFace();
        else if (Rig)
            Rig->SetZoom(_contest->OptionalZoomLevel);
    }
    ShowZoomButton = ZoomLevel == 0;
    if (_contest->OptionalRotateAngle != 0)
        _dressupManager->RotateCharacter(static_cast<float>(_contest->OptionalRotateAngle));
    CanContestSnapshot = true;
    RefreshMiscUI();
}

void DressupViewModel::ClearContest()
{
    _contest = nullptr;
    IsContest = false;
    ContestIcon = "";
    CanContestSnapshot = false;
}

bool DressupViewModel::IsZoomFixed() const
{
    return _contest && _contest->OptionalZoomLevel != 0;
}
