/*
 * Turns tab taps, searches and requests for a single decoration into one list shown by
 * BuildViewModel. Init must run first, since it creates the child view models that the other
 * methods use without a test. A tap goes through OnFurnitureTypeSelected or OnManufacturerSelected
 * to ShowList, which records the kind of list in CurrentSubview; search, its reset and the filter
 * dialog read that kind back to address the same list. Locks live on the tab elements and are
 * worked out again when the tabs, the level or the visit change. HideFurniture and DoClose take
 * down the open list and its capacity panel.
 */
#include "features/build/DecorateViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Wallpaper.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/user/UserData.h"
#include "engine/Screen.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/clubs/ClubService.h"
#include "features/contests/ContestService.h"
#include "features/events/MysteryService.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.h"
#include "features/quests/TaskIcon.h"
#include "features/settings/filter/FilterViewModel.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/widgets/Theme.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "services/platform/ScreenCapturer.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureMessages.h"
#include "world/FurnitureService.h"

using enum DecorateSubviewEnum;
using Korrin::Services::QoxaTask;

namespace {

// Shared by the two tabs that show everything, one at the head of the makers and one at the head
// of the furniture kinds.
constexpr auto AllSprite = "category_all";

}

DecorateViewModel::DecorateViewModel() = default;

void DecorateViewModel::Init()
{
    BuildViewModel = New<::BuildViewModel>(Self(this));
    // Subscribed before BuildViewModel->Init, so that a filter notice raised during that call
    // already reaches FilterEnabled.
    BuildViewModel->OnAssetsFiltered.Add(this, &DecorateViewModel::OnAssetsFiltered);
    BuildViewModel->Init();
    InitFurnitureType(0);

    const auto data = UserDataService();
    std::vector<Ptr<ElementViewModel>> makers;
    const auto select = Weak(this, &DecorateViewModel::OnManufacturerSelected);
    // Index 0 stands for all makers; OnManufacturerSelected tests for it and opens the full
    // furniture list.
    makers.push_back(New<ElementViewModel>(0, select, AllSprite));
    makers.back()->ChangeColor(Ui::Theme::ColorOf("ink"));
    for (const auto& maker : data->ManufacturerList()) {
        // Floor tiles and wallpapers are reached through the furniture kinds instead. An Order of
        // 0 or less also keeps a maker out of the row.
        if (maker->ManufacturerId == DB::Manufacturer::FloorTileId ||
            maker->ManufacturerId == DB::Manufacturer::WallpaperId || maker->Order < 1)
            continue;
        makers.push_back(New<ElementViewModel>(maker->ManufacturerId, select, maker->ManufacturerImagePath()));
    }
    Manufacturers.Reset(std::move(makers));
    // The pass inside InitFurnitureType ran before the makers were listed; this one reaches them
    // too.
    UpdateLockedGroupStates();
    State = UIState::FurnitureGroups;
    SelectedManufacturerId = -1;
    AddDisposable(data->UserData()->UserLevel.Watch(Weak(this, &DecorateViewModel::UpdateLockedGroupStates)));
    FurnitureCapacityViewModel = New<::FurnitureCapacityViewModel>(Self(this));
    CanRemoveButtonMoveDown = true;
    // The advice view model is borrowed from the main menu. Without a game or a menu it stays
    // null, which OnEnter tests for.
    if (const auto game = GameController::Instance(); game && game->MainMenu())
        AskForAdvice = game->MainMenu()->AskForAdvice;
    IsShowSortFilter = false;
}

// Replaces the whole row, so elements of an earlier call are no longer in FurnitureTypes. A mode
// outside 0 to 2 lists the kinds without a parent and leaves TabGroup as it was.
void DecorateViewModel::InitFurnitureType(int mode)
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    // The mode counts from 0 and UITabGroup from 1, so mode 1 takes the kinds of group 2. GroupOf
    // makes the reverse step, and the two must change together.
    const auto inMode = [mode](const DB::FurnitureType& type) {
        switch (mode) {
        case 0: return type.UITabGroup == 1;
        case 1: return type.UITabGroup == 2;
        case 2: return type.UITabGroup == 3;
        default: return type.ParentFurnitureTypeId == 0;
        }
    };
    const auto types = SortedBy(::Filter(data->FurnitureTypeList(), [&](const auto& type) { return inMode(*type); }),
                                [](const auto& type) { return type->Order; });
    const auto select = Weak(this, &DecorateViewModel::OnFurnitureTypeSelected);
    std::vector<Ptr<ElementViewModel>> tabs;
    if (mode == 0) {
        tabs.push_back(New<ElementViewModel>(AllFurnitureTabIndex, select, AllSprite));
        // At the last size there is no next one and the tab is not listed. A listed tab may still
        // be locked; UpdateLockedGroupStates decides that.
        if (game && !game->IsExpandBoutiqueLocked() && data->HasNextExpandBoutiqueLevel(game->CurrentBoutiqueId))
            tabs.push_back(New<ElementViewModel>(ExpandTabIndex, select, DB::FurnitureType::ExpandImagePath(),
                                                 game->ExpandBoutiqueName));
    }
    for (const auto& type : types) {
        // An Order of 0 hides a kind from the tabs, though ChooseFurnitureType can still open its
        // list.
        if (type->Order != 0)
            tabs.push_back(
                New<ElementViewModel>(type->FurnitureTypeId, select, type->FurnitureImagePath(), type->DisplayName));
    }
    FurnitureTypes.Reset(std::move(tabs));
    // New tabs come unlocked: a level or an expansion lists them again while the screen shows, and would open every
    // kind below its level.
    UpdateLockedGroupStates();
    // Those who list a group, such as a level up or the arrival in a boutique, light its tab too.
    if (mode >= 0 && mode < MakersTabGroup)
        TabGroup = mode;
}

// Works out the locks afresh from the player's data instead of adjusting the old ones, so it can
// be repeated at will. Makers are never locked.
void DecorateViewModel::UpdateLockedGroupStates()
{
    for (const auto& maker : Manufacturers.Items())
        maker->IsLocked = false;
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    const auto levels = data->GetFurnitureTypeMinLevelRequirementDict();
    const int level = data->UserData()->UserLevel;
    // The expansion tab is recognised below by this name in its display text, so it must match the
    // name InitFurnitureType gave the tab.
    const std::string expandName = game ? game->ExpandBoutiqueName : "Expand";
    for (const auto& tab : FurnitureTypes.Items()) {
        const int required = levels.ValueOr(tab->Index, UnknownTypeLevel);
        if (tab->Index >= 0) {
            // Either the level or one unlocked piece of the kind is enough. If the kind needs
            // level 12, a player at level 10 with nothing unlocked in it sees "Lv. 12"; a single
            // unlocked piece opens the tab at that same level.
            const bool isOpen = level >= required || data->HasUnlockedFurnitureInCategory(tab->Index);
            tab->IsLocked = !isOpen;
            if (!isOpen)
                tab->LockText = fmt::format("Lv. {}", required);
        } else if (Strings::Contains(tab->DisplayText.Get(), expandName)) {
            const auto next = game ? data->GetNextLevelBoutiqueByBoutiqueId(game->CurrentBoutiqueId) : nullptr;
            if (next) {
                tab->IsLocked = !data->HasExpandBoutiqueUnlocked(next);
                tab->LockText = fmt::format("Lv. {}", next->UnlockLevel);
            } else {
                tab->IsLocked = true;
                tab->LockText = "MAX LEVEL.";
            }
        }
        // Index 0 also goes through the level test above, which can lock it, so this has to come
        // afterwards.
        if (tab->Index == AllFurnitureTabIndex)
            tab->IsLocked = false;
    }
}

void DecorateViewModel::ResetUIState()
{
    State = UIState::FurnitureGroups;
    HideFurnitureCommand.Execute();
}

// Null when the game data has no kind of that name. Callers test for it before comparing ids, so a
// missing kind just falls through to the next case.
Ptr<DB::FurnitureType> DecorateViewModel::TypeNamed(std::string_view name) const
{
    return FirstOrDefault(UserDataService()->FurnitureTypeList(), [&](const auto& type) { return type->Name == name; });
}

void DecorateViewModel::ShowList(DecorateSubviewEnum kind, int param, bool onSearch, const std::string& searchStr)
{
    // Written before the list loads, so whatever reacts to OnShow already finds the new kind here.
    CurrentSubview = kind;
    BuildViewModel->OnShow(kind, param, onSearch, searchStr);
}

Ptr<Korrin::Models::DB::ExpandBoutique> DecorateViewModel::OpenExpansion() const
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    const auto next = game ? data->GetNextLevelBoutiqueByBoutiqueId(game->CurrentBoutiqueId) : nullptr;
    return data->HasExpandBoutiqueUnlocked(next) ? next : nullptr;
}

void DecorateViewModel::OnFurnitureTypeSelected(int type)
{
    // Tested before anything is changed, so after the alert the screen keeps the list and state it
    // had.
    if (type == ExpandTabIndex && !OpenExpansion()) {
        const std::string name = GameController::Instance() ? GameController::Instance()->ExpandBoutiqueName : "Expand";
        ShowAlert(AlertFactory::CreateHighLevelItemLocked(name));
        return;
    }
    const auto wallpaper = TypeNamed(DB::FurnitureType::Wallpaper);
    const auto floorTile = TypeNamed(DB::FurnitureType::FloorTile);
    // Wallpaper and floor tile have ids like other kinds, so they must be matched before the test
    // for type > 0, which would open them as ordinary furniture.
    if (wallpaper && type == wallpaper->FurnitureTypeId)
        ShowList(BuildWallpaper, 0, false, {});
    else if (floorTile && type == floorTile->FurnitureTypeId)
        ShowList(BuildFloorTile, 0, false, {});
    else if (type > 0)
        ShowList(BuildFurnitureByType, type, false, {});
    else if (type == AllFurnitureTabIndex)
        ShowList(BuildAllFurniture, 0, false, {});
    else if (type == ExpandTabIndex)
        ShowList(BuildExpand, 0, false, {});
    State = UIState::Furniture;
    FurnitureCapacityViewModel.Get()->Show(type,
                                           Weak(this, [this](bool anyCell) { CanRemoveButtonMoveDown = !anyCell; }));
}

void DecorateViewModel::OnManufacturerSelected(int manufacturerId)
{
    SelectedManufacturerId.SetSilently(manufacturerId);
    State = UIState::Furniture;
    CurrentSubview = BuildFurnitureByManufacturer;
    // For index 0, ShowList replaces the subview just set with BuildAllFurniture, so OpenFilter
    // offers the choices of the full list and not those of a brand.
    if (manufacturerId != 0)
        ShowList(BuildFurnitureByManufacturer, manufacturerId, false, {});
    else
        ShowList(BuildAllFurniture, 0, false, {});
}

// The list opens even when the decoration is locked; the alert only names the quest.
void DecorateViewModel::ChooseFurnitureType(int typeId, int id)
{
    const auto data = UserDataService();
    const auto wallpaper = TypeNamed(DB::FurnitureType::Wallpaper);
    const auto floorTile = TypeNamed(DB::FurnitureType::FloorTile);
    // Generic because wallpaper, floor tile and furniture rows differ in type. A null row raises
    // no alert.
    const auto explain = [&](const auto& row) {
        if (row && !data->HasUserUnlockItem(*row) && row->UnlockQuestId > 0)
            ShowAlert(AlertFactory::CreateLockedByQuestPopup(
                GameController::Instance()->QuestService()->GetQuestTitle(row->UnlockQuestId)));
    };
    if (wallpaper && typeId == wallpaper->FurnitureTypeId)
        explain(data->GetWallpaper(id));
    else if (floorTile && typeId == floorTile->FurnitureTypeId)
        explain(data->GetFloorTile(id));
    else
        explain(data->GetFurniture(id));
    // The list opens under the tab of its own group, which the player finds lit, and listed, when she comes back.
    const int group = GroupOf(typeId);
    // With the makers lit TabGroup is 3, which GroupOf never returns, so the kinds are listed
    // again in that case too.
    if (group != TabGroup.Get())
        InitFurnitureType(group);
    // Has to be set before the next call, which already runs BuildViewModel->OnShow.
    BuildViewModel->TargetDecorateElementId = id;
    OnFurnitureTypeSelected(typeId);
}

// UITabGroup 1, 2 and 3 become 0, 1 and 2. A kind of group 0 or 4, an unknown kind and a type id
// of 0 or less all give 0.
int DecorateViewModel::GroupOf(int typeId) const
{
    const auto type = typeId > 0 ? UserDataService()->GetFurnitureType(typeId) : nullptr;
    // The tab groups of the game data count from 1; the list of all furniture and the next size are furniture's.
    return type && type->UITabGroup >= 1 && type->UITabGroup <= MakersTabGroup ? type->UITabGroup - 1 : 0;
}

void DecorateViewModel::ChooseManufacturer(int manufacturerId, int id)
{
    BuildViewModel->TargetDecorateElementId = id;
    OnManufacturerSelected(manufacturerId);
}

// Shows the current list again with the text, passing the parameter that kind of list needs. The
// subview does not change, so ShowList is not used. Outside the four kinds handled here the text
// is ignored.
void DecorateViewModel::OnSearch(const std::string& text)
{
    switch (CurrentSubview.Get()) {
    case BuildFurnitureByType:
        BuildViewModel->OnShow(BuildFurnitureByType, BuildViewModel->SelectedFurnitureTypeIndex, true, text);
        break;
    case BuildFurnitureByManufacturer:
        BuildViewModel->OnShow(BuildFurnitureByManufacturer, SelectedManufacturerId, true, text);
        break;
    case BuildWallpaper:
    case BuildFloorTile: BuildViewModel->OnShow(CurrentSubview, 0, true, text); break;
    default: break;
    }
}

// Has to cover the same kinds as OnSearch, or a search could be started that this cannot undo.
void DecorateViewModel::ResetSearch()
{
    switch (CurrentSubview.Get()) {
    case BuildFurnitureByType:
        BuildViewModel->OnShow(BuildFurnitureByType, BuildViewModel->SelectedFurnitureTypeIndex);
        break;
    case BuildFurnitureByManufacturer:
        BuildViewModel->OnShow(BuildFurnitureByManufacturer, SelectedManufacturerId);
        break;
    case BuildWallpaper:
    case BuildFloorTile: BuildViewModel->OnShow(CurrentSubview, 0); break;
    default: break;
    }
}

void DecorateViewModel::CloseSortFilter()
{
    if (IsShowSortFilter)
        IsShowSortFilter = false;
}

void DecorateViewModel::OpenFilter()
{
    CloseSortFilter();
    // A list of one furniture kind keeps this value, as does a screen without a list.
    FilterListType listType = FilterListType::Other;
    switch (CurrentSubview.Get()) {
    case BuildFurnitureByManufacturer: listType = FilterListType::Brand; break;
    case BuildWallpaper:
    case BuildFloorTile: listType = FilterListType::WallandTile; break;
    case BuildAllFurniture: listType = FilterListType::AllFurniture; break;
    default: break;
    }
    ShowViewModel<FilterViewModel>(
        {.PositionType = FilterPosition::DecorateView, .ListType = listType, .Options = BuildViewModel->Options()});
}

void DecorateViewModel::HideFurniture()
{
    State = UIState::FurnitureGroups;
    BuildViewModel->OnHide();
    // From here on OnSearch and ResetSearch do nothing until another list is opened.
    CurrentSubview = None;
    CanRemoveButtonMoveDown = true;
    FurnitureCapacityViewModel.Get()->Hide();
}

// Touches only the capacity panel and the button; State, the list and CurrentSubview stay.
void DecorateViewModel::Back()
{
    CanRemoveButtonMoveDown = true;
    FurnitureCapacityViewModel.Get()->Hide();
}

void DecorateViewModel::Done()
{
    Korrin::Services::StateService::Instance()->GoToNormalState();
}

bool DecorateViewModel::DoClose()
{
    if (State == UIState::Furniture)
        HideFurniture();
    // Repeats part of HideFurniture, because that runs only when a list is open and the screen can
    // also close from the tabs.
    CanRemoveButtonMoveDown = true;
    FurnitureCapacityViewModel.Get()->Hide();
    CloseSortFilter();
    return BaseNetworkViewModel::DoClose();
}

void DecorateViewModel::OnEnter()
{
    if (AskForAdvice) {
        AskForAdvice->OnSendAdvice = Weak(this, [this](const std::string& text) { OnSendAdvice(text); });
        AskForAdvice->DefaultText = "Like this boutique?";
        // A player without a club leaves the button text as it was.
        if (const auto club = MyClub())
            AskForAdvice->DefaultBtnText = fmt::format("Share to {}", club->ClubDisplayName);
    }
    // The watch set in Init answers only to the level. Pieces unlocked or a boutique changed since
    // the last visit show through this pass.
    UpdateLockedGroupStates();
}

void DecorateViewModel::OnLeave()
{
    CloseCommand.Execute();
}

void DecorateViewModel::RemoveAll()
{
    const auto game = GameController::Instance();
    if (!game->FurnitureService)
        return;
    // The handler runs later than this method, so it fetches the service again instead of holding
    // on to the one tested above. Both mode changes are published before the furniture is removed.
    ShowAlert(AlertFactory::CreateRemoveAllFurnitureAlert(game->FurnitureService->getIdleFurnitureNumber()),
              Keep(this, [] {
                  Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
                  Publish(CharacterCollectionViewChangeModeMessage::ChangeToNormalMode());
                  if (const auto service = GameServices::Furniture())
                      service->RemoveAllFurniture(false);
              }));
}

// Looks the task up on demand, and the call that finds it also fills the icon fields. A failed
// lookup is not remembered, so the next call tries again.
Ptr<QoxaTask> DecorateViewModel::SelectedTask()
{
    if (_selectedTask || TaskId == 0)
        return _selectedTask;
    const auto game = GameController::Instance();
    if (!game || !game->QuestService())
        return nullptr;
    _selectedTask = game->QuestService()->GetTask(TaskId);
    if (!_selectedTask)
        return nullptr;
    const auto icon = Korrin::Services::TaskIcon::Of(*_selectedTask, *game->QuestService());
    // The colour and TaskImageType are plain fields that give no notice, so they are written
    // before the name properties; a watcher of a name then reads values that belong to it.
    TaskBGColor = icon.Tint;
    if (icon.IsSprite) {
        TaskImageType = 1;
        TaskImageName = icon.Name;
    } else {
        TaskImageType = 0;
        TaskTextureName = icon.Name;
    }
    return _selectedTask;
}

void DecorateViewModel::Dispose()
{
    BaseNetworkViewModel::Dispose();
}

DESCRIBE(DecorateViewModel)
{
    Base<BaseNetworkViewModel>();
}
