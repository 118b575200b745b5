#pragma once

#include "engine/render/Texture2D.h"
#include "features/contests/ContestService.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// Tells the player that a contest they entered has its result: their entry beside the winner's, the rank, the
/// score and the prizes, and collects the reward. It shows the first record of the service's queue of results and
/// takes that record off the queue when it closes.
class ContestResultPanelViewModel : public BaseViewModel {
public:
    using PopupData = Korrin::Services::ContestService::ResultPopupData;
    /// The badge of a rank: none, or the low, middle and high tier of the contest's top places.
    enum class Tier { None, Low, Mid, High };

    explicit ContestResultPanelViewModel(Ptr<::UserDataService> userDataService = {},
                                         Ptr<Korrin::Services::ContestService> contestService = {});

    void Init();
    bool DoClose() override;
    void Dispose() override;

    /// Empty when the queue was empty at opening.
    const Ptr<PopupData>& ContestData() const { return _contestData; }

    Property<std::string> TitleText{this, "TitleText"};
    Property<std::string> RankText{this, "RankText"};
    Property<std::string> ScoreText{this, "ScoreText"};
    Property<Tier> RankTier{this, "RankTier"};
    Property<bool> IsWinnerTab{this, "IsWinnerTab"};
    Property<bool> IsBoutique{this, "IsBoutique"};
    Property<bool> IsOutfit{this, "IsOutfit"};
    Property<Handle<Texture2D>> UserTexture{this, "UserTexture"};
    Property<Handle<Texture2D>> WinnerTexture{this, "WinnerTexture"};

    Property<bool> ShowCoins{this, "ShowCoins"};
    Property<int> RewardCoins{this, "RewardCoins"};
    Property<bool> ShowGems{this, "ShowGems"};
    Property<int> RewardGems{this, "RewardGems"};
    Property<bool> ShowItem{this, "ShowItem"};
    Property<std::string> RewardItemName{this, "RewardItemName"};
    /// The award item's thumbnail; empty while its files are not on the device, when a placeholder shows.
    DistinctProperty<std::string> RewardItemTextureName{this, "RewardItemTextureName"};
    Property<bool> ShowHiddenImage{this, "ShowHiddenImage"};

    Command CollectRewardCommand{this, &ContestResultPanelViewModel::CollectReward};
    Command SelectUserTabCommand{this, &ContestResultPanelViewModel::SelectUserTab};
    Command SelectWinnerTabCommand{this, &ContestResultPanelViewModel::SelectWinnerTab};

    void CollectReward();
    void SelectUserTab();
    void SelectWinnerTab();

    /// The tier of a rank by the contest's top places.
    static Tier TierOf(const DB::Contest& contest, int ranking);
    /// The gems of a rank: those of its tier, or the contest's good reward below every tier.
    static int GemsFor(const DB::Contest& contest, int ranking);
    /// A picture decoded from its file's bytes; none without bytes or for bytes that are no picture.
    static Handle<Texture2D> Decode(const Bytes& bytes);

private:
    Ptr<Korrin::Services::ContestService> Contests() const;
    int EntryRanking() const;

    Ptr<Korrin::Services::ContestService> _contestService;
    Ptr<PopupData> _contestData;
    bool _isCollecting = false;
    bool _released = false;
};
