#pragma once

#include "features/clubs/ClubElementViewModel.h"
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

/// The club search popup: clubs five to a page, a search by name, and the ways on to a club's info and to founding
/// one.
class ClubFindPanelViewModel : public BaseNetworkViewModel {
public:
    using Rows = ObservableList<Ptr<ClubElementViewModel>>;

    struct Params {
        std::string PreviousState;
    };

    static constexpr int ItemPerPage = 5;

    Property<int> CurrentPage{this, "CurrentPage"};
    Property<int> TotalPage{this, "TotalPage"};
    Property<bool> IsPreviousButtonEnable{this, "IsPreviousButtonEnable"};
    Property<bool> IsNextButtonEnable{this, "IsNextButtonEnable"};
    /// The rows of the page shown; replaced whole by each page.
    Property<Ptr<Rows>> ClubList{this, "ClubList", New<Rows>()};
    /// Every club of the last list.
    std::vector<Ptr<ClubElementViewModel>> TotalClubs;

    Command RefreshClubCommand{this, [this] { LoadClub(""); }};
    /// Takes the name.
    Command SearchClubCommand{this, &ClubFindPanelViewModel::SearchClub};
    Command CancelSearchClubCommand{this, &ClubFindPanelViewModel::CancelSearchClub};
    Command CreateClubCommand{this, &ClubFindPanelViewModel::CreateClub};
    Command NextClickedCommand{this, &ClubFindPanelViewModel::DoNextPage};
    Command PreviousClickedCommand{this, &ClubFindPanelViewModel::DoPreviousPage};

    void Init(Params param);
    void Dispose() override;

    /// The player's level has reached the one that founding asks.
    static bool CanCreateClub();
    void LoadClub(const std::string& clubName);
    void OnClubLoaded(LoadingStatus status, const std::vector<Ptr<ClubInfo>>& clubInfoList);
    void DoNextPage();
    void DoPreviousPage();

    /// The first page of the last list, kept for the panel's next opening; none before any list arrived.
    static Ptr<Rows>& CachedClubList();

private:
    void SearchClub(const std::string& clubName);
    void CancelSearchClub();
    void CreateClub();
    void OnShowClub(const Ptr<ClubElementViewModel>& row);
    Ptr<ClubElementViewModel> CreateClubElementViewModel(const Ptr<ClubInfo>& clubInfo);
    /// The rows from `first` on, at most a page.
    Ptr<Rows> Page(int first) const;
    std::vector<Ptr<ClubInfo>> CachedClubs() const;

    bool _IsSearched = false;
    std::string _SelfState;
};
