/*
 * Runs the result part of the contest screen: the list of contests, the chosen entry with its
 * rewards, the large preview, and the way back and teardown for the whole view. BindResult ties
 * the widgets to the view model, and from then on changes of ResultNowTag and ResultSelectState
 * drive the display. A selection first shows the loading mark, and only LoadImageFinish fills a
 * container, either the top ten or the player's own entry. Pictures made from raw bytes are held
 * by their widgets and must be released through RemoveTexture, while the preview only borrows one
 * of them.
 */
#include "features/contests/views/ContestView.h"

#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "engine/physics/BoxCollider.h"
#include "features/contests/ContestPictures.h"
#include "features/contests/ContestService.h"
#include "kits/widgets/ScrollView.h"
#include "player/UserDataService.h"
#include "ui/framework/widgets/BackKey.h"

#include <fmt/format.h>

using State = ContestViewModel::ContestViewState;
using Tag = ContestViewModel::ResultTag;
using Select = ContestViewModel::ResultSelectContestState;

namespace {

/// The height of a row of the result list.
constexpr int ResultRowHeight = 98;

}

// Wires the result widgets, then hides the preview and the three containers, so that an entry
// appears only once ShowResultSelectState opens its container.
void ContestView::BindResult(BindingSet<Screen>& set)
{
    set.Items(ResultContestList, &Screen::ResultContestList);
    set.Click(BtnAll, &Screen::AllResultCommand);
    set.Click(BtnJoined, &Screen::JoinedResultCommand);
    set.Click(BtnResultBack, &Screen::BackFromResultCommand);
    // An empty string stands for nothing to collect: it clears the label and hides the badge along
    // with it.
    set.Call(
        this,
        [this](const std::string& count) {
            LabelCollect->SetText(count);
            ImageCollect->SetActive(!count.empty());
        },
        &Screen::ResultCountStr);
    for (const auto& button : {BtnFashionCollect, BtnBoutiqueCollect})
        set.Click(button, &Screen::CollectCommand);
    for (const auto& button : {BtnFashionWinner, BtnBoutiqueWinner})
        set.Click(button, &Screen::WinnerCommand);
    for (const auto& button : {BtnFashionPreview, BtnBoutiquePreview, BtnTopTenPreview})
        set.Click(button, &Screen::SwitchOnPreviewCommand);
    // One command serves every save button; the parameter carries the target as an int.
    for (const auto& button : {BtnFashionSaveToDevice, BtnBoutiqueSaveToDevice, BtnTopTenSaveToDevice})
        set.Click(button, &Screen::SaveToCommand).CommandParameter(static_cast<int>(Screen::SaveTo::Device));
    set.Click(BtnSwitchOffPreview, &Screen::SwitchOffPreviewCommand);
    set.Click(BtnTopTenLeft, &Screen::TopLeftCommand);
    set.Click(BtnTopTenRight, &Screen::TopRightCommand);
    set.Click(BtnTopTenYourEntry, &Screen::YourEntryCommand);
    set.Active(BtnTopTenYourEntry, &Screen::IsJoinedContestInTopTen);
    set.Click(BtnTopTenShowMeta, &Screen::ShowMetaCommand);
    set.Text(UserName, &Screen::WinnerName);
    set.Click(BtnBuyWinnerItems, &Screen::ShowWinnerItemsPanelCommand);
    set.Click(BtnBuyWinnerItemsFashionChallenge, &Screen::ShowWinnerItemsPanelCommand);
    set.Click(BtnSendEmail, &Screen::SendEmailCommand);
    // The developer's lists of every, fashion and boutique contest.
    set.Click(BtnCheatAllContestInResult, &Screen::CheatCommand).CommandParameter(1);
    set.Click(BtnCheatShowFashionContestInResult, &Screen::CheatCommand).CommandParameter(5);
    set.Click(BtnCheatShowBoutiqueContestInResult, &Screen::CheatCommand).CommandParameter(6);
    set.Click(BottomLeftTable, &Screen::ShowWinnerProfileCommand);
    set.Picture(TextureFashionRewardGreat, &Screen::ResultFashionRewardGreatTextureName);
    set.Picture(TextureBoutiqueRewardGreat, &Screen::ResultBoutiqueRewardGreatTextureName);
    // The same name is bound twice on purpose: the binding above supplies the picture, and this
    // one hides the widget while the name is empty.
    set.Call(
        this, [this](const std::string& name) { TextureFashionRewardGreat->GetObject()->SetActive(!name.empty()); },
        &Screen::ResultFashionRewardGreatTextureName);
    set.Call(
        this, [this](const std::string& name) { TextureBoutiqueRewardGreat->GetObject()->SetActive(!name.empty()); },
        &Screen::ResultBoutiqueRewardGreatTextureName);
    set.Active(ImageHiddenFashionRewardGreatTexture, &Screen::ShowResultFashionRewardGreatTextureNamePlaceholder);
    set.Active(ImageHiddenBoutiqueRewardGreatTexture, &Screen::ShowResultBoutiqueRewardGreatTexturePlaceholder);
    set.Call(
        this,
        [this](bool show) {
            BtnBuyWinnerItems->GetObject()->SetActive(show);
            BtnBuyWinnerItemGrid->SetActive(show);
        },
        &Screen::IsShowBuyWinnerItemsButton);
    set.Watch(this, &ContestView::ShowResultTag, &Screen::ResultNowTag);
    set.Watch(this, &ContestView::ShowResultSelectState, &Screen::ResultSelectState);
    set.Watch(this, &ContestView::ShowResultPreview, &Screen::PreviewInResult);
    set.Watch(this, &ContestView::ScrollResultListTo, &Screen::TriggerResultContentScrollToIndex);
    // The text is refreshed before the label is shown, because changes of MetaStr are not written
    // to the label while it is hidden.
    set.Call(
        this,
        [this](bool show) {
            const auto screen = ViewModel();
            LabelMeta->SetText(screen ? screen->MetaStr.Get() : std::string());
            LabelMeta->GetObject()->SetActive(show);
        },
        &Screen::ShowMetaInResult);
    // The other half of the pair: a change updates the label only while it is on show. A change
    // that comes while it is hidden is picked up from the model at the next showing.
    set.Watch(
        this,
        [this](const std::string& meta) {
            if (const auto screen = ViewModel(); screen && screen->ShowMetaInResult)
                LabelMeta->SetText(meta);
        },
        &Screen::MetaStr);
    set.Watch(
        this,
        [this] {
            if (const auto scroll = ResultScroll())
                scroll->ResetPosition();
        },
        &Screen::TriggerResultContentChanged);
    // The subscriptions are kept in a member of the view. A resize of any of the three rooms fits
    // all the frames again.
    for (const auto& room : {TopTenPictureRoom, FashionPictureRoom, BoutiquePictureRoom})
        _resultRoomResized.push_back(
            room->GetComponent<Ui::RectTransform>()->Resized.Subscribe(this, &ContestView::FitResultFrames));
    // Only the device's album keeps a picture: the social buttons are not made.
    PreviewPanel->SetActive(false);
    for (const auto& container : {FashionResultContainer, BoutiqueResultContainer, TopTenContainer})
        container->SetActive(false);

    // LoadTexture shows this picture when an entry cannot be read, and RemoveTexture compares
    // against it so as not to destroy it. It must be set before either of them meets a missing
    // image.
    MissingImagePlaceHolder = ContestPictures::Unavailable();
}

// Looks on the list's own object first and then among its parents. The result can be null, so
// callers check it before scrolling.
Handle<Ui::ScrollView> ContestView::ResultScroll() const
{
    const auto own = ResultContestList->GetComponent<Ui::ScrollView>();
    return own ? own : ResultContestList->GetComponentInParent<Ui::ScrollView>();
}

// The last argument is width divided by height. In a room of 400 by 400, 0.8 gives a frame of 320
// by 400, and 1.5 gives 399 by 266 after rounding down. Both top ten areas are measured against
// the same room, though only one of them is shown.
void ContestView::FitResultFrames()
{
    FitInside(TopTenFashionTextureArea, TopTenPictureRoom, 0.8f);
    FitInside(TopTenBoutiqueTextureArea, TopTenPictureRoom, 1.5f);
    FitInside(FashionPictureFrame, FashionPictureRoom, 0.8f);
    FitInside(BoutiquePictureFrame, BoutiquePictureRoom, 1.5f);
}

// Does nothing outside the result state. A tag other than All is treated as the joined list, so
// one of the two tabs is lit in either case.
void ContestView::ShowResultTag(int tag)
{
    const auto screen = ViewModel();
    if (!screen || screen->State() != State::Result)
        return;
    const bool all = tag == static_cast<int>(Tag::All);
    BtnAll->GetComponent<Ui::Widget>()->SetOn(all);
    BtnJoined->GetComponent<Ui::Widget>()->SetOn(!all);
    ImageAllCover->SetActive(all);
    ImageJoinedCover->SetActive(!all);
    // The tab on show takes no touch; the other one does.
    for (const auto& [tab, shown] : {std::pair(BtnAll, all), std::pair(BtnJoined, !all)})
        if (const auto collider = tab->GetObject()->GetComponent<BoxCollider>())
            collider->SetEnabled(!shown);
    // With no user data service the flag is false and the developer's buttons stay hidden.
    const bool cheating = UserDataService::Instance() && UserDataService::Instance()->UserData()->IsCheating;
    for (const auto& button : {BtnSendEmail, BtnCheatAllContestInResult, BtnCheatShowFashionContestInResult,
                               BtnCheatShowBoutiqueContestInResult})
        button->GetObject()->SetActive(cheating);
    ResultEmpty->SetActive(screen->ResultContestList.Count() == 0);
}

// Both buttons get the same state; the container that is open decides which one can be seen. A
// missing model hides them.
void ContestView::SetCollectButtons()
{
    const auto screen = ViewModel();
    const bool show = screen && screen->ShowCollectBtn();
    BtnFashionCollect->GetObject()->SetActive(show);
    BtnBoutiqueCollect->GetObject()->SetActive(show);
}

// Turns the selection state into what is on screen. The early returns matter: the loading and
// reward states must leave before the code that destroys the entry's textures.
void ContestView::ShowResultSelectState(int value)
{
    const auto screen = ViewModel();
    if (!screen || screen->State() != State::Result)
        return;
    const auto state = static_cast<Select>(value);
    ResultEmpty->SetActive(screen->ResultContestList.Count() == 0);
    // The old entry and its preview are hidden at once, so they cannot be taken for the newly
    // chosen contest while its picture loads.
    if (state == Select::SelectedContest || state == Select::LoadImageStart) {
        ResultLoading->SetActive(true);
        for (const auto& panel : {FashionResultContainer, BoutiqueResultContainer, TopTenContainer, PreviewPanel})
            panel->SetActive(false);
        return;
    }
    // Containers are left alone here, so the entry stays on show under the loading mark while the
    // reward is fetched.
    if (state == Select::GetReward) {
        ResultLoading->SetActive(true);
        return;
    }
    ResultLoading->SetActive(false);
    // Only the collect buttons can have changed. Returning here keeps the entry's picture, which
    // the next lines would destroy.
    if (state == Select::FinishGetReward)
        return SetCollectButtons();
    // From here on the previous entry is finished with, so its textures are released before
    // another is loaded or the selection ends empty.
    for (const auto& picture : {TextureFashion, TextureBoutique, TextureTopTen})
        RemoveTexture(picture);
    for (const auto& panel : {FashionResultContainer, BoutiqueResultContainer, TopTenContainer})
        panel->SetActive(false);
    if (state == Select::None)
        SetCollectButtons();
    // States other than LoadImageFinish end with all containers closed.
    if (state != Select::LoadImageFinish)
        return;

    if (screen->ResultNowTag == static_cast<int>(Tag::All)) {
        TopTenContainer->SetActive(true);
        // Opens the area of the right kind and moves the one shared picture into it before the
        // texture is loaded.
        FitTopTenPicture();
        LoadTexture(TextureTopTen, screen->ResultImageRawData);
        BtnTopTenLeft->GetObject()->SetActive(screen->ShowLeftBtn());
        BtnTopTenRight->GetObject()->SetActive(screen->ShowRightBtn());
        LabelTopTenRanking->SetText(screen->ResultRank());
        LabelTopTenScore->SetText(screen->ResultScore());
        // The winner's table needs the global switch and metadata containing the text "user_id".
        // This is a plain text search, and the metadata is not parsed here.
        BottomLeftTable->GetObject()->SetActive(GameController::EnableContestWinnerName &&
                                                !screen->MetaStr.Get().empty() &&
                                                screen->MetaStr.Get().find("user_id") != std::string::npos);
        // Offered whenever the winner's entry names items, whatever the contest's own button says.
        BtnBuyWinnerItemsFashionChallenge->GetObject()->SetActive(!screen->ItemList.empty());
        return;
    }
    // The player's own entry, in the frame of its kind.
    const bool portrait = screen->IsPortraitKind();
    // An entry of neither kind has no frame, so all containers stay closed.
    if (!portrait && !screen->IsLandscapeKind())
        return;
    const auto& container = portrait ? FashionResultContainer : BoutiqueResultContainer;
    container->SetActive(true);
    FitResultFrames();
    (portrait ? LabelFashionScore : LabelBoutiqueScore)->SetText(screen->ResultScore());
    LoadTexture(portrait ? TextureFashion : TextureBoutique, screen->ResultImageRawData);
    // These two calls also decide visibility: a reward type other than "coin" or "gem" hides its
    // sprite.
    ChangeCurrentSprite(portrait ? ImageFashionRewardEntryCurrent : ImageBoutiqueRewardEntryCurrent,
                        screen->RewardParticipantType());
    ChangeCurrentSprite(portrait ? ImageFashionRewardGoodCurrent : ImageBoutiqueRewardGoodCurrent,
                        screen->RewardGoodType());
    (portrait ? LabelFashionRewardEntry : LabelBoutiqueRewardEntry)
        ->SetText(std::to_string(screen->RewardParticipantValue()));
    (portrait ? LabelFashionRewardGood : LabelBoutiqueRewardGood)
        ->SetText(std::to_string(screen->UserResultRewardValue()));
    (portrait ? LabelFashionTop : LabelBoutiqueTop)->SetText(screen->ResultRank());
    SetCollectButtons();
}

void ContestView::FitTopTenPicture()
{
    // The picture stands in the frame of its kind: upright for an outfit, wide for a boutique.
    const auto screen = ViewModel();
    const bool portrait = screen && screen->IsPortraitKind();
    const bool landscape = screen && screen->IsLandscapeKind();
    TopTenFashionTextureArea->SetActive(portrait);
    TopTenBoutiqueTextureArea->SetActive(landscape);
    FitResultFrames();
    // With neither kind there is no area, and the picture stays under its present parent with both
    // areas hidden.
    const auto area = portrait ? TopTenFashionTextureArea : landscape ? TopTenBoutiqueTextureArea : nullptr;
    if (area && TextureTopTen->GetTransform()->Parent() != area->GetTransform())
        TextureTopTen->GetTransform()->SetParent(area->GetTransform(), false);
}

// Shows the texture of the entry already loaded, without decoding it again. The source widget
// still holds that texture, so closing the preview only clears the reference and must not destroy
// it.
void ContestView::ShowResultPreview(bool show)
{
    const auto screen = ViewModel();
    if (!screen)
        return;
    PreviewPanel->SetActive(show);
    if (!show) {
        TextureResultPreview->SetMainTexture({});
        return;
    }
    const bool joined = screen->ResultNowTag == static_cast<int>(Tag::Joined);
    // The top ten uses one picture for both kinds, while the player's own entry has a picture for
    // each, so the kind matters only on the joined tab.
    const auto& shown = !joined ? TextureTopTen : screen->IsLandscapeKind() ? TextureBoutique : TextureFashion;
    TextureResultPreview->SetMainTexture(shown->MainTexture());
    // The whole picture, at most at the size it was taken.
    using Korrin::Services::ContestService;
    const auto widget = TextureResultPreview->GetComponent<Ui::Widget>();
    if (screen->IsPortraitKind()) {
        const int height = std::min(static_cast<int>(ContestService::FashionSnapshotSize.Y), ImagePreviewBg->Height());
        widget->SetHeight(height);
        // The multiplication comes first because these are whole numbers: 600 * 640 / 800 is 480,
        // whereas 640 / 800 alone would be 0.
        widget->SetWidth(height * 640 / 800);
    } else if (screen->IsLandscapeKind()) {
        // The width leads for a wide picture and is kept to nine tenths of the background. A width
        // of 900 then gives a height of 900 * 680 / 1020 = 600.
        const int width = static_cast<int>(
            std::min(ContestService::BoutiqueSnapshotSize.X, 0.9f * static_cast<float>(ImagePreviewBg->Width())));
        widget->SetWidth(width);
        widget->SetHeight(width * 680 / 1020);
    }
}

void ContestView::ScrollResultListTo(int index)
{
    const auto screen = ViewModel();
    if (!screen)
        return;
    // At the end of the frame, once the list has its rows.
    CallLater(0, Weak(this, [this, index] {
                  // The model, the scroll view and the index are checked now and not at the call,
                  // since the list may have changed in between.
                  const auto model = ViewModel();
                  const auto scroll = ResultScroll();
                  if (!model || !scroll || index < 0 || index >= model->ResultContestList.Count())
                      return;
                  const float distance = static_cast<float>(index * ResultRowHeight);
                  // Moves only when the row starts beyond the first screenful. With a viewport 400
                  // high, row 4 starts at 392 and nothing moves, while row 5 starts at 490 and the
                  // list scrolls.
                  if (scroll->ViewportSize().Y < distance)
                      scroll->MoveRelative({0, distance});
              }));
}

// The order of the buttons is the priority. With a preview open over a result, BtnSwitchOffPreview
// stands ahead of BtnResultBack, so the preview closes first and the result stays.
bool ContestView::Back()
{
    // Panels over the screen first, then the confirmation of a submission, then the tab's own way back.
    return BackKey::PressFirstShown({BtnSwitchOffPreview, PreviewPanelCloseButton, BtnGlobalPanelClose,
                                     BtnCloseNotEnoughKeysAlert, LandScapeEntryViewCloseBtn, PortraitEntryViewCloseBtn,
                                     BtnSubmitNo, BtnSnapshotCancel, BtnSnapshotBack, BtnVotingBack, BtnResultBack,
                                     BtnBack, BtnCancelLoading});
}

// Clears the model's PressBackKey while the model can still be reached, then releases the pictures
// of both voting and results. The base class comes last, after the view has let go of its own
// things.
void ContestView::OnDestroy()
{
    if (ViewModel())
        ViewModel()->PressBackKey = nullptr;
    for (const auto& picture : {TextureVot1, TextureVot2, TextureBoutiqueVot1, TextureBoutiqueVot2, TextureFashion,
                                TextureBoutique, TextureTopTen})
        RemoveTexture(picture);
    // The reward's backdrop is a shared picture: let go of it, without destroying it.
    if (TextureRewardItemBg)
        TextureRewardItemBg->SetMainTexture({});
    // Stops a running vote animation, whose closing callback would otherwise ask for the next
    // pair.
    _voteSequence.Kill();
    BaseViewController<ContestViewModel>::OnDestroy();
}
