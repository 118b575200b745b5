#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "features/build/BuildViewModel.h"
#include "features/build/FurnitureCapacityViewModel.h"
#include "features/contests/ContestRequirementGoParameter.h"
#include "features/settings/ElementViewModel.h"
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

class AskForAdviceViewModel;
class ClubInfo;
class Texture2D;

namespace Korrin::Models::DB {
class ExpandBoutique;
}

namespace Korrin::Services {
class QoxaTask;
}

/// The decorate screen, tab 1 of the main menu: the furniture-type and maker tabs, the catalogue of the chosen tab
/// with its capacity panel, sorting, filtering and search, the store-all command, one quest task, and the boutique
/// snapshot that asks the club for advice. The main menu makes the one instance and keeps it.
class DecorateViewModel : public BaseNetworkViewModel {
public:
    using DecorateSubviewEnum = ::DecorateSubviewEnum;
    using UIState = BuildViewModel::UIState;

    /// Tab indices that are not furniture types.
    static constexpr int AllFurnitureTabIndex = 0;
    static constexpr int ExpandTabIndex = -1;
    /// The group of tabs of the makers, beside the three groups of kinds.
    static constexpr int MakersTabGroup = 3;
    /// The level taken for a furniture type that no furniture opens.
    static constexpr int UnknownTypeLevel = 90;
    /// The task whose tutorial the screen leads.
    static constexpr int RackTutorialTaskId = 40031;

    DecorateViewModel();

    Property<DecorateSubviewEnum> CurrentSubview{this, "CurrentSubview"};
    Property<Ptr<::FurnitureCapacityViewModel>> FurnitureCapacityViewModel{this, "FurnitureCapacityViewModel"};
    Ptr<::BuildViewModel> BuildViewModel;
    Property<UIState> State{this, "State"};
    /// The group of tabs that is shown and lit: 0 furniture, 1 walls and floors, 2 displays, or the makers. It always
    /// names the group whose kinds `FurnitureTypes` lists, whoever filled it.
    Property<int> TabGroup{this, "TabGroup"};
    Ptr<AskForAdviceViewModel> AskForAdvice;
    /// The view moves the store-all button down when no capacity cell stands above it.
    Property<bool> CanRemoveButtonMoveDown{this, "CanRemoveButtonMoveDown", true};
    Property<bool> FilterEnabled{this, "FilterEnabled"};
    Property<bool> IsSnapShot{this, "IsSnapShot"};
    Property<bool> RemoveAllBtnEnabled{this, "RemoveAllBtnEnabled", true};
    Property<int> TaskId{this, "TaskId"};
    /// 0: `TaskTextureName` is a picture's path; 1: `TaskImageName` is a sprite.
    int TaskImageType = 0;
    ::Color TaskBGColor = ::Color::White;
    Property<std::string> TaskTextureName{this, "TaskTextureName"};
    Property<std::string> TaskImageName{this, "TaskImageName"};
    Property<bool> IsShowSortFilter{this, "IsShowSortFilter"};
    ObservableList<Ptr<ElementViewModel>> Manufacturers;
    ObservableList<Ptr<ElementViewModel>> FurnitureTypes;
    /// The maker of the last maker list; -1 before one, 0 for all. A maker's tab writes it without a notice.
    Property<int> SelectedManufacturerId{this, "SelectedManufacturerId", -1};
    Property<Handle<Texture2D>> BoutiqueSnapshotTexture{this, "BoutiqueSnapshotTexture"};

    Command HideFurnitureCommand{this, &DecorateViewModel::HideFurniture};
    Command ExpandSortFilterCommand{this, [this] { IsShowSortFilter = !IsShowSortFilter; }};
    Command OpenFilterCommand{this, &DecorateViewModel::OpenFilter};
    Command CloseSortFilterCommand{this, &DecorateViewModel::CloseSortFilter};
    Command BackCommand{this, &DecorateViewModel::Back};
    Command DoneCommand{this, &DecorateViewModel::Done};
    Command SnapshotBackCommand{this, [this] { IsSnapShot = false; }};
    Command SnapshotSnapCommand{this, &DecorateViewModel::Snap};
    Command RemoveAllCommand{this, &DecorateViewModel::RemoveAll};

    void Init();
    /// Lists the tabs of a group, 0 furniture, 1 walls and floors, 2 displays, each with its lock, and makes it the
    /// `TabGroup`.
    void InitFurnitureType(int mode);
    void UpdateLockedGroupStates();
    void ResetUIState();
    /// A locked tab of the next size, below its level or at the last size, opens no sale.
    void OnFurnitureTypeSelected(int type);
    void OnManufacturerSelected(int manufacturerId);
    /// Opens a list, scrolled to a decoration and with it chosen; a decoration behind a quest is explained first.
    void ChooseFurnitureType(int typeId, int id);
    void ChooseManufacturer(int manufacturerId, int id);
    void OnSearch(const std::string& text);
    void ResetSearch();
    void CloseSortFilter();
    void OnEnter();
    void OnLeave();
    bool DoClose() override;
    void OnContestRequirementGoCallback(const Ptr<ContestRequirementGoParameter>& parameter);
    /// In screen pixels, from the bottom left: what a boutique snapshot takes.
    static Rect BoutiqueSnapshotRect();
    void OnSendAdvice(const std::string& text);
    /// The task on show; the first one found stays.
    Ptr<Korrin::Services::QoxaTask> SelectedTask();
    void Dispose() override;

private:
    /// The boutique's next size, when it has one that the player's level has reached.
    Ptr<Korrin::Models::DB::ExpandBoutique> OpenExpansion() const;
    void OnAssetsFiltered(bool isActive) { FilterEnabled = isActive; }
    Ptr<DB::FurnitureType> TypeNamed(std::string_view name) const;
    /// The tab group, as `InitFurnitureType` counts them, whose tabs list this kind.
    int GroupOf(int typeId) const;
    void ShowList(DecorateSubviewEnum kind, int param, bool onSearch, const std::string& searchStr);
    void HideFurniture();
    void Back();
    void Done();
    void OpenFilter();
    void RemoveAll();
    void Snap();
    /// The player's club, or null when the player is in none.
    static Ptr<ClubInfo> MyClub();
    void SaveSnapshotToGallery(Handle<Texture2D> texture);
    void GoToCondition(const DB::ContestRequirementContent& condition);

    Ptr<Korrin::Services::QoxaTask> _selectedTask;
};
