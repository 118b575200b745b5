#include "features/contests/views/ContestView.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "ui/framework/viewkit/UICollectionView.h"

void ContestView::BindVoting(BindingSet<Screen>& set)
{
    set.Text(VoteTitleLabel, &Screen::VoteTitle);
    set.Text(VoteDescriptionLabel, &Screen::VoteDescription);
    set.Click(Vote1Button, &Screen::Vote1Command);
    set.Click(Vote2Button, &Screen::Vote2Command);
    set.Click(SkipButton, &Screen::SkipCommand);
    set.Click(CloseVoteButton, &Screen::CloseVoteCommand);
    set.Call(this, [this](Handle<Texture2D> texture) { ShowPicture(VotePicture1, texture); }, &Screen::VoteTexture1);
    set.Call(this, [this](Handle<Texture2D> texture) { ShowPicture(VotePicture2, texture); }, &Screen::VoteTexture2);
    set.Active(PairSpinner, &Screen::IsPairLoading);
    set.Active(Score1Box, &Screen::ShowScores);
    set.Active(Score2Box, &Screen::ShowScores);
    set.Text(Score1Label, &Screen::Score1Text);
    set.Text(Score2Label, &Screen::Score2Text);
    set.Call(this, &ContestView::ShowVoted, &Screen::VotedSide);
    set.Amount(VoteProgressBar, &Screen::VoteProgress).OneWay();
    set.Text(VoteProgressLabel, &Screen::VoteProgressText);
    set.Active(FinalRoundTag, &Screen::IsFinalRound);
    set.Active(VoteRewardPanel, &Screen::ShowVoteReward);
    set.Format(VoteRewardCoinsLabel, "{0}", &Screen::VoteRewardCoins);
    set.Format(VoteRewardKeysLabel, "{0}", &Screen::VoteRewardKeys);
    set.Call(this, [this](int keys) { VoteRewardKeyBox->SetActive(keys > 0); }, &Screen::VoteRewardKeys);
    set.Click(VoteRewardOkButton, &Screen::VoteRewardOkCommand);
}

void ContestView::ShowVoted(int side)
{
    Won1->SetActive(side == 1);
    Won2->SetActive(side == 2);
    if (side == 0)
        return;
    // The scores stay a moment before the next pair comes.
    const auto screen = ViewModel();
    const int visit = screen->Visit();
    CallLater(1.8f, Weak(this, [this, visit] {
                  const auto model = ViewModel();
                  if (model && model->Visit() == visit && model->VotedSide != 0)
                      model->NextVote();
              }));
}
