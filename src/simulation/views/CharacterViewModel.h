#pragma once

#include "kits/binding/Command.h"
#include "player/UserDataService.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class CharacterListViewModel;

namespace Korrin::Services {
class QoxaCharacter;
class StaffCharacter;
}

/// One character on the floor, as its cell and its bubble see it. Every game tick decides the bubble; a tap on it
/// sends a member of staff to help, or helps at once.
class CharacterViewModel : public BaseViewModel {
public:
    enum class PopoverState { None, Waiting, Assist, Advice, VideoAd };

    explicit CharacterViewModel(Ptr<Korrin::Services::QoxaCharacter> character,
                                WeakPtr<CharacterListViewModel> parent = {});

    Ptr<Korrin::Services::QoxaCharacter> Character;
    std::string CharacterDisplayName;
    int StyleScore = 0;
    std::string StyleName;
    /// The style's picture in the merchandise atlas.
    std::string StyleSpriteName;
    Property<bool> CanDressUp{this, "CanDressUp"};
    Property<std::string> AssistIconName{this, "AssistIconName"};
    Property<bool> UpdateContent{this, "UpdateContent"};
    Property<bool> ShowText{this, "ShowText"};
    Property<::UserDataService::Reward> ShowRewardRequest{this, "ShowRewardRequest"};
    Command ActionCommand{this, &CharacterViewModel::DoAction};
    Command ShowDressupViewCommand{this, &CharacterViewModel::ShowDressupView};

    /// The list that owns it; empty for one made alone.
    Ptr<CharacterListViewModel> Parent() const { return _parent.Lock(); }
    PopoverState State() const { return _state; }
    /// A change is announced as "State" and "ShowActionButton"; the same value changes nothing.
    void SetState(PopoverState state);
    bool ShowActionButton() const { return _state != PopoverState::None; }
    bool CanPerformAction() const { return _state != PopoverState::None; }

    void UpdateButton();
    void DoAction();
    void RequestHelpShopper();
    void HelpShopper();
    void GetReward(const Ptr<Korrin::Services::StaffCharacter>& staff);
    /// After a video, or without one: the shopper counts as helped, and the alert says when no video could play.
    void VideoRewardAction(bool canGetReward);
    /// What a tap on the video bubble does: the opening dialog or the video itself, or the help without one.
    void PlayVideoAd();

    /// The shopper may ask again.
    void NextHelpTimeChanged();
    /// The dress-up screen for the character: today's special one while it is still to be shown.
    void ShowDressupView();

private:
    bool CanDoNormalAction() const;
    /// After the handler that is running, on the main thread.
    void ShowAlertLater(Ptr<Alert> alert);

    WeakPtr<CharacterListViewModel> _parent;
    PopoverState _state = PopoverState::None;
    bool _showHelpBubbleBefore = false;
    bool _hasNone = false;
    bool _hasSentTenjin = false;
    int _index = 1;
    float _lastUpdateTime = 0;
};
