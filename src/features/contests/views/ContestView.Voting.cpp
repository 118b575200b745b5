/*
 * Runs the voting part of the contest screen and holds the picture helpers that the results share.
 * IsVoteState prepares or clears a pair of entries, and VoteIndex then takes the pair through
 * waiting, showing the scores and moving on. UpdateVotingBar animates the progress and calls back
 * after a pause, which is what brings the next pair. Upright and wide entries have separate
 * buttons and pictures but share the score backgrounds, which are moved between the two layouts.
 * LoadTexture and RemoveTexture work together: the first creates a texture for a widget, the
 * second destroys it.
 */
#include "features/contests/views/ContestView.h"

#include "data/contests/Contest.h"
#include "kits/tween/Ease.h"
#include "kits/tween/Tweens.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

#include <fmt/format.h>

using State = ContestViewModel::ContestViewState;

namespace {

/// The bar grows, then the scores stay a moment before the next pair comes.
constexpr float BarGrowSeconds = 0.5f;
// Added to the half second of growth, this puts the next pair about 2 seconds after the answer.
constexpr float ScoresStaySeconds = 1.5f;

/// The contest's detail as a format text without arguments: doubled braces stand for single ones. A single brace
/// is not a format text, and the detail then shows as it stands.
std::string ThemeText(const std::string& detail)
{
    // The text "Wear {{red}}" comes out as "Wear {red}". A detail that already says "Wear {red}"
    // names an argument that is not given, so it throws and is returned unchanged.
    try {
        return fmt::format(fmt::runtime(detail));
    } catch (const fmt::format_error& error) {
        // Not a format text: the detail shows as it stands.
        Log::Info("A contest's detail is no format text and shows as it stands: {}", FullText(error));
        return detail;
    }
}

}

void ContestView::BindVoting(BindingSet<Screen>& set)
{
    // Both layouts run the same two commands, so the model need not know which pair of buttons was
    // pressed.
    set.Click(BtnVote1, &Screen::Vot1Command);
    set.Click(BtnVote2, &Screen::Vot2Command);
    set.Click(BtnBoutiqueVote1, &Screen::Vot1Command);
    set.Click(BtnBoutiqueVote2, &Screen::Vot2Command);
    set.Click(BtnSkipVote, &Screen::SkipVoteCommand);
    set.Click(BtnVotingBack, &Screen::BackFromResultCommand);
    set.Click(BtnVoteRewardOk, &Screen::VoteRewardOkCommand);
    set.Click(BtnVotingWebSearch, &Screen::VoteShowWebSearch);
    set.Click(BtnVoteRewardWebSearch, &Screen::VoteRewardShowWebSearch);
    set.Picture(TextureVoteThemeMoodboard, &Screen::MoodboardTextureName);
    set.Watch(this, &ContestView::ShowVoteState, &Screen::IsVoteState);
    set.Watch(this, &ContestView::ShowVoteIndex, &Screen::VoteIndex);
    set.Call(this, &ContestView::ShowVoteReward, &Screen::ShowVoteReward);
    // A picture that comes after the pair shows at once.
    set.Watch(
        this,
        [this] {
            // Outside the vote state a late picture is ignored. An entry of neither kind yields a
            // null widget, which LoadTexture skips.
            if (const auto screen = ViewModel(); screen && screen->State() == State::Vote)
                LoadTexture(VotePictures().first, screen->Vot1RawData);
        },
        &Screen::Vot1RawData);
    set.Watch(
        this,
        [this] {
            if (const auto screen = ViewModel(); screen && screen->State() == State::Vote)
                LoadTexture(VotePictures().second, screen->Vot2RawData);
        },
        &Screen::Vot2RawData);
    // The reward box depends on both the selected contest and the main tab, so a change of either
    // one recomputes it.
    set.Call(this, &ContestView::ShowVotingRewards, &Screen::ContestSelected);
    set.Watch(this, &ContestView::ShowVotingRewards, &Screen::MainTagIndex);
    Vot1Loading->SetActive(false);
    Vot2Loading->SetActive(false);
    VoteRewardContainer->SetActive(false);
    _voteRoomResized =
        VotePairRoom->GetComponent<Ui::RectTransform>()->Resized.Subscribe(this, &ContestView::FitVoteFrames);
}

// Gives the frame the largest size of the given width-to-height ratio that fits its share of the
// room. With a room of 968 by 700, ratio 0.72, two frames and 168 spare, each has (968 - 168) / 2
// = 400 across. The height is 400 / 0.72 rounded down to 555, and the width becomes 399.
void ContestView::FitInside(const Handle<SceneObject>& frame, const Handle<SceneObject>& room, float ratio, int frames,
                            float spare)
{
    const Vector2 space = room->GetComponent<Ui::RectTransform>()->Size();
    // A room narrower than the spare part counts as no width instead of a negative one.
    const float across = std::max(0.0f, (space.X - spare) / static_cast<float>(frames));
    const float height = std::floor(std::min(space.Y, across / ratio));
    // A room without a usable size leaves the frame as it was, so it never collapses to nothing.
    if (height >= 1)
        frame->GetComponent<Ui::RectTransform>()->SetSize({std::floor(height * ratio), height});
}

void ContestView::FitVoteFrames()
{
    // Upright outfits: two frames beside the middle column; wide boutiques: two frames beside the middle mark.
    constexpr float PortraitRatio = 0.72f, BoutiqueRatio = 1.3f;
    // The width kept free between the frames: 168 for outfits and 104 for boutiques, taken off
    // before the rest is halved.
    constexpr float PortraitMiddle = 112 + 2 * 28, BoutiqueMiddle = 64 + 2 * 20;
    for (const auto& button : {BtnVote1, BtnVote2})
        FitInside(button->GetObject(), VotePairRoom, PortraitRatio, 2, PortraitMiddle);
    for (const auto& button : {BtnBoutiqueVote1, BtnBoutiqueVote2})
        FitInside(button->GetObject(), VotePairRoom, BoutiqueRatio, 2, BoutiqueMiddle);
}

// The box shows only with a selected row, the vote tab open and a vote possible. The texts are not
// touched while it is hidden.
void ContestView::ShowVotingRewards()
{
    const auto screen = ViewModel();
    const auto row = screen ? screen->SelectedRow() : nullptr;
    const bool shown = row && screen->MainTagIndex == static_cast<int>(Screen::MainMenuTag::Vote) && screen->CanVote();
    VotingRewardContainer->SetActive(shown);
    if (!shown)
        return;
    // Keys are paid only where the vote rewards are not switched off for the row.
    const bool keys = !row->IsDisableVoteReward;
    LabelContestRewardHeader->SetText(keys ? "Special Voting Rewards" : "Voting Rewards");
    LabelVotingEntryReward->SetText(std::to_string(screen->GetVotingRewardCoins()));
    LabelKeyReward->SetText(std::to_string(screen->VoteRewardKey()));
    VoteKeyRewardGroup->SetActive(keys);
}

// Gives both pictures of the current kind, or two null handles when the kind is neither, so
// callers must allow for null.
std::pair<Handle<Ui::Picture>, Handle<Ui::Picture>> ContestView::VotePictures() const
{
    const auto screen = ViewModel();
    if (screen && screen->IsLandscapeKind())
        return {TextureBoutiqueVot1, TextureBoutiqueVot2};
    if (screen && screen->IsPortraitKind())
        return {TextureVot1, TextureVot2};
    return {};
}

// Entering sets up a fresh pair, and leaving clears the scores and destroys the pictures of both
// layouts.
void ContestView::ShowVoteState(bool voting)
{
    const auto screen = ViewModel();
    if (!screen)
        return;
    if (!voting) {
        // Whatever answer was on show belongs to the pair that has gone.
        _voteSequence.Kill();
        for (const auto& label : {LabelVote1Result, LabelVote2Result})
            label->GetObject()->SetActive(false);
        ImageVote1ScoreBg->SetActive(false);
        ImageVote2ScoreBg->SetActive(false);
        for (const auto& picture : {TextureVot1, TextureVot2, TextureBoutiqueVot1, TextureBoutiqueVot2})
            RemoveTexture(picture);
        return;
    }
    const auto contest = screen->getSelectedContest();
    // Undoes the lock that ShowVoteIndex puts on these buttons while an answer is being sent.
    for (const auto& button : {BtnVote1, BtnVote2, BtnBoutiqueVote1, BtnBoutiqueVote2, BtnSkipVote})
        button->SetInteractable(true);
    LabelVotingTitle->SetText(UserDataService::ConvertToBoldText(screen->ContestVoteDescription(), "FFFFFF"));
    // The description's background gives way to the reward panel. ShowVoteReward applies the same
    // rule when that panel opens or closes.
    ImageVotingBg->SetActive(!screen->ContestVoteDescription().empty() && !screen->ShowVoteReward);
    LabelEarlyVoting->SetActive(screen->ShowEarlyVotingLabel());
    PortraitVotePair->SetActive(screen->IsPortraitKind());
    BoutiqueVotePair->SetActive(screen->IsLandscapeKind());
    FitVoteFrames();
    const bool wide = screen->IsLandscapeKind();
    // There is one set of score backgrounds for both layouts, so it is moved to the places of the
    // layout on show.
    ImageVote1ScoreBg->GetTransform()->SetParent((wide ? BoutiqueScorePlace1 : PortraitScorePlace1)->GetTransform(),
                                                 false);
    ImageVote2ScoreBg->GetTransform()->SetParent((wide ? BoutiqueScorePlace2 : PortraitScorePlace2)->GetTransform(),
                                                 false);
    const auto [first, second] = VotePictures();
    if (first) {
        LoadTexture(first, screen->Vot1RawData);
        LoadTexture(second, screen->Vot2RawData);
    }
    // Sets the bar at once, which also stops any sequence left from the last pair.
    UpdateVotingBar(false);
    // The reminder comes up once for as long as the flag stays set. Without a contest the flag is
    // left alone, so a later pair can still show it.
    if (!screen->HasSeenThemeReminder && contest) {
        screen->HasSeenThemeReminder = true;
        LabelVoteReminderTitle->SetText(Strings::ToUpper(contest->Title));
        LabelVoteTheme->SetText(ThemeText(contest->Detail));
        screen->ShowContestTipCommand.Execute();
    }
    ImageFinalRound->SetActive(screen->ShowFinalRoundLabel());
    ImageFinalRoundReminder->SetActive(screen->ShowFinalRoundLabel());
}

// Follows one answer: 0 locks the buttons while waiting, 1 shows the scores and moves on after the
// animation, 2 moves on at once without scores. Other values change nothing.
void ContestView::ShowVoteIndex(int index)
{
    const auto screen = ViewModel();
    if (!screen)
        return;
    switch (index) {
    case 0:
        // Waiting for the server: no second answer can be given.
        ContestLoadingPanel->SetActive(true);
        ShowCancelLoading();
        for (const auto& button : {BtnVote1, BtnVote2, BtnBoutiqueVote1, BtnBoutiqueVote2, BtnSkipVote})
            button->SetInteractable(false);
        break;
    case 1: {
        ContestLoadingPanel->SetActive(false);
        LabelVote1Result->SetText(screen->Vote1ResultString);
        LabelVote2Result->SetText(screen->Vote2ResultString);
        for (const auto& label : {LabelVote1Result, LabelVote2Result})
            label->GetObject()->SetActive(true);
        ImageVote1ScoreBg->SetActive(true);
        ImageVote2ScoreBg->SetActive(true);
        const int visit = screen->Visit();
        // The visit number is taken now and compared when the pause is over. If the player left
        // and came back meanwhile, say from visit 7 to 8, the old callback does nothing and the
        // new pair is not skipped.
        UpdateVotingBar(true, Weak(this, [this, visit] {
                            // Only the pair whose answer this was moves on.
                            const auto model = ViewModel();
                            if (model && model->Visit() == visit && model->State() == State::Vote &&
                                model->VoteIndex == 1)
                                model->NextVote();
                        }));
        break;
    }
    case 2:
        ContestLoadingPanel->SetActive(false);
        screen->NextVote();
        break;
    default: break;
    }
}

// Shows the share of votes done. The callback runs only at the end of an animated update; without
// animation it is dropped.
void ContestView::UpdateVotingBar(bool anim, std::function<void()> callback)
{
    const auto screen = ViewModel();
    if (!screen)
        return;
    const int voted = screen->VotedCount();
    const int most = screen->MaxVotedCount();
    ImageVoteProcessBar->GetObject()->SetActive(voted > 0);
    // The bar is as wide as the background times the share of the session done, in whole units.
    const int full = std::max(1, ImageVoteProcessBarBg->Width());
    // With a background 300 wide and 7 of 40 votes, the width is 2100 / 40 = 52 and the bar's
    // value 52 / 300, about 0.17. Votes above the maximum count as full, and a maximum of zero
    // gives an empty bar.
    const int width = most > 0 ? full * std::min(voted, most) / most : 0;
    const float target = static_cast<float>(width) / static_cast<float>(full);
    // One sequence at most may run, or two would write to the bar and the older callback could
    // still fire.
    _voteSequence.Kill();
    if (!anim) {
        ImageVoteProcessBar->SetValue(target);
        return;
    }
    // The animation holds its own handle and tests it at each step, as the bar may be gone before
    // the sequence ends.
    const Handle<Ui::ProgressBar> bar = ImageVoteProcessBar;
    _voteSequence = Tweens::Sequence()
                        .Append(Tweens::Float(bar->GetValue(), target, BarGrowSeconds,
                                              [bar](float value) {
                                                  if (bar)
                                                      bar->SetValue(value);
                                              })
                                    .SetEase(Ease::InCirc))
                        .AppendInterval(ScoresStaySeconds);
    if (callback)
        _voteSequence.AppendCallback(std::move(callback));
}

void ContestView::ShowVoteReward(bool show)
{
    const auto screen = ViewModel();
    if (!screen)
        return;
    VoteRewardContainer->SetActive(show);
    ImageVotingBg->SetActive(!show && !screen->ContestVoteDescription().empty());
    if (!show)
        return;
    LabelVoteRewardCoin->SetText(std::to_string(screen->FinalVotingRewardCoin));
    LabelVoteRewardKey->SetText(std::to_string(screen->VoteRewardKey()));
    VoteRewardKeyGroup->SetActive(screen->ShowVoteKeyReward);
}

// Pictures

void ContestView::LoadTexture(const Handle<Ui::Picture>& widget, const Bytes& bytes)
{
    if (!widget)
        return;
    // The old texture goes first, since setting a new one over it would lose the last reference
    // needed to destroy it.
    RemoveTexture(widget);
    auto texture = NewThing<Texture2D>(2, 2);
    // Empty or unreadable bytes end with the placeholder, and the texture just created is
    // destroyed because no widget will hold it.
    if (bytes.empty() || !texture->LoadImage(bytes, true)) {
        Destroy(texture);
        widget->SetMainTexture(MissingImagePlaceHolder);
        return;
    }
    widget->SetMainTexture(texture);
}

// Destroys a texture only if it is the widget's own. The placeholder and a texture named
// "whiteSquare" are shared, so they are left in place, and calling this twice does no harm.
void ContestView::RemoveTexture(const Handle<Ui::Picture>& widget)
{
    if (!widget)
        return;
    const auto texture = widget->MainTexture();
    if (!texture || texture == MissingImagePlaceHolder || texture->Name() == "whiteSquare")
        return;
    // Detached before it is destroyed, so the widget does not point at a dead texture.
    widget->SetMainTexture({});
    DestroyNow(texture);
}

void ContestView::ChangeCurrentSprite(const Handle<Ui::Sprite>& sprite, const std::string& type)
{
    // Only "coin" and "gem" have a sprite. For another type the sprite is hidden and keeps its
    // former name.
    const std::string name = type == "coin" ? "coin" : type == "gem" ? "gem" : "";
    if (!name.empty())
        sprite->SetSpriteName(name);
    sprite->GetObject()->SetActive(!name.empty());
}
