#pragma once

#include "data/Rows.h"
#include "engine/math/Vector3.h"
#include "runtime/Enum.h"
#include "runtime/ObservableList.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

#include <functional>

enum class CurrencyType;
struct PauseGameMessage;

namespace Korrin::Services {
class MysteryService;
}

/// One of the nine boxes of the period.
class MysteryBoxElementViewModel : public BaseViewModel {
public:
    enum class Transition { FadeIn, FadeOut, InstantIn, InstantOut, PopInFromBox, InstantInBox, Pop };

    Property<Ptr<DB::UserMysteryBox>> UserMysteryBox{this, "UserMysteryBox"};
    /// The picture of an item, furniture or pose prize; empty otherwise.
    Property<std::string> Thumbnail{this, "Thumbnail"};
    /// The sprite of a currency or experience prize.
    Property<std::string> AtlasThumbnail{this, "AtlasThumbnail"};
    Property<Transition> BoxFade{this, "BoxFade", Transition::InstantIn};
    Property<bool> ShakeBox{this, "ShakeBox"};
    /// Where the box stands on the screen, handed on with a tap.
    Vector3 Position;
    std::function<void(const Ptr<DB::UserMysteryBox>&, Vector3)> OnOpenCallback;
    Command OnOpenCommand{this, &MysteryBoxElementViewModel::OnOpen};

    void OnUserMysteryBoxChanged();
    void OnOpen();
};
DESCRIBE_ENUM(MysteryBoxElementViewModel::Transition, FadeIn, FadeOut, InstantIn, InstantOut, PopInFromBox,
              InstantInBox, Pop)

/// A collection of the panel's list.
class MysterySetElementViewModel : public BaseViewModel {
public:
    Property<Ptr<DB::UserMysterySet>> UserMysterySet{this, "UserMysterySet"};
    Property<Ptr<DB::MysterySet>> MysterySet{this, "MysterySet"};
    Property<std::string> Thumbnail{this, "Thumbnail"};
    DistinctProperty<bool> IsUnLocked{this, "IsUnLocked"};
    std::function<void(const Ptr<DB::UserMysterySet>&)> OnSelectedCallback;
    Command OnOpenCommand{this, &MysterySetElementViewModel::OnOpen};

    /// Reads the set of the row afresh.
    void OnUserMysteryBoxChanged();
    /// The cell shows another collection.
    void ChangeElement(const MysterySetElementViewModel& other);
    void OnOpen();

private:
    void UpdateLook();
};

/// A content of the chosen collection.
class MysteryContentElementViewModel : public BaseViewModel {
public:
    Property<Ptr<DB::MysterySetContent>> MysterySetContent{this, "MysterySetContent"};
    Property<std::string> Thumbnail{this, "Thumbnail"};
    std::function<void(const Ptr<MysteryContentElementViewModel>&)> OnSelectedCallback;
    Command OnOpenCommand{this, &MysteryContentElementViewModel::OnOpen};

    void OnMysteryContentChanged();
    bool IsOwned() const;
    void OnOpen();
};

enum class MysteryPanelTab { BOX, COLLECTION, COLLECTION_CONTENT, NONE };
DESCRIBE_ENUM(MysteryPanelTab, BOX, COLLECTION, COLLECTION_CONTENT, NONE)

/// The mystery panel: the nine boxes of the period, and the collections with their contents for tickets or gems.
class MysteryPanelViewModel : public BaseViewModel {
public:
    struct Parameters {
        /// A collection to open on showing; 0 for none.
        int SelectedSetId = 0;
    };

    /// The pseudo box that shows a bought content.
    static constexpr int BoughtContentBoxId = 99;

    void Init(Parameters para);
    void Dispose() override;
    bool DoClose() override;

    Parameters Para;
    ObservableList<Ptr<MysterySetElementViewModel>> MysterySetList;
    ObservableList<Ptr<MysteryBoxElementViewModel>> MysteryBoxList;
    ObservableList<Ptr<MysteryContentElementViewModel>> MysterySetContentList;
    /// Every listed collection, in the order shown: running timed ones first, each group by unlock level.
    std::vector<Ptr<MysterySetElementViewModel>> AllAvailableMysterySets;
    DistinctProperty<int> AllMysterySetLength{this, "AllMysterySetLength"};

    Property<bool> IsServerTimeReady{this, "IsServerTimeReady"};
    Property<MysteryPanelTab> Tab{this, "MysteryPanelTab", MysteryPanelTab::BOX};
    Property<std::string> RewardThumbnail{this, "RewardThumbnail"};
    Property<std::string> CollectionImage{this, "CollectionImage"};
    Property<std::string> CollectionRewardImage{this, "CollectionRewardImage"};
    Property<std::string> AssetRewardCollectionThumbnail{this, "AssetRewardCollectionThumbnail"};
    Property<Ptr<DB::UserMysterySet>> SelectedUserMysterySet{this, "SelectedUserMysterySet"};
    Ptr<DB::MysterySet> RewardAssetSet;
    Vector3 OpenBoxPosition;
    Property<Ptr<DB::UserMysteryBox>> RewardUserMysteryBox{this, "RewardUserMysteryBox"};
    Property<Ptr<DB::MysterySet>> SelectedRewardMysterySet{this, "SelectedRewardMysterySet"};
    Property<Ptr<MysteryContentElementViewModel>> SelectedMysterySetContentVM{this, "SelectedMysterySetContentVM"};
    /// The tickets that the last ticket purchase lacked; above 0 offers them for gems.
    Property<int> RemainingTicket{this, "RemainingTicket"};

    Command MysteryPanelTabCommand{this, &MysteryPanelViewModel::SetTab};
    Command RefreshCommand{this, &MysteryPanelViewModel::OnRefreshCLicked};
    Command NotEnoughCurrencyBuyCommand{this, &MysteryPanelViewModel::OnNotEnoughCurrencyBuyCLicked};
    Command RewardBoxChangeCommand{this, &MysteryPanelViewModel::OnRewardBoxChangeCommand};
    Command FinishRewardItemUICommand{this, &MysteryPanelViewModel::OnFinishRewardItemUICommand};
    Command SetContentChangeCommand{this, &MysteryPanelViewModel::OnSetContentChangeCommand};
    Command TopTicketButtonClickedCommand{this, &MysteryPanelViewModel::OnTopTicketButtonClickedCommand};
    Command UnlockPressedCommand{this, &MysteryPanelViewModel::OnUnlockPressedCommand};
    Command InfoCommand{this, [] {}};

    void OnBoxOpen(const Ptr<DB::UserMysteryBox>& box, Vector3 position);
    void OnSetSelected(const Ptr<DB::UserMysterySet>& row);
    void OnMysteryContentSelected(const Ptr<MysteryContentElementViewModel>& content);
    void BuyMysterySetContent(CurrencyType type, const Ptr<MysteryContentElementViewModel>& content);
    void BuySelectedMysterySetContent(CurrencyType type);
    void OnInitMysterySetItems(int wrapIndex, int realIndex);
    void CheckSetFinish(const Ptr<DB::UserMysterySet>& row);
    /// The listed collection of that id, whether or not a pooled cell shows it.
    Ptr<DB::UserMysterySet> FindListedSet(int mysterySetId) const;
    /// Stores the reward box and what is shown of it, without announcing it.
    void SetRewardBoxQuietly(const Ptr<DB::UserMysteryBox>& box);
    void SetRewardBox(const Ptr<DB::UserMysteryBox>& box);

    void OnRefreshCLicked();
    void OnNotEnoughCurrencyBuyCLicked();
    void OnRewardBoxChangeCommand();
    void OnFinishRewardItemUICommand();
    void OnSetContentChangeCommand();
    void OnTopTicketButtonClickedCommand();
    void OnUnlockPressedCommand();

private:
    void SetTab(int tab);
    void ResumeGame(const PauseGameMessage&);
    void OnServerTime();
    void OnMysteryBoxPickChanged();
    void BuildSetList();
    std::vector<Ptr<DB::MysterySetContent>> GetRandomMysterySetContent(std::vector<Ptr<DB::MysterySetContent>> list);
    Ptr<Korrin::Services::MysteryService> Mystery() const;

    Ptr<MysteryContentElementViewModel> _contentForRemainingTicket;
    bool _wasShowingCustomers = false;
    Ptr<IDisposable> _token;
};
