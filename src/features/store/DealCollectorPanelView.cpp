/*
 * Draws the deal album and the review panel over it. Each page view model gets two cells, a page
 * with its slots and a dot that is light while that page shows, both made from the album's one
 * list. A page reads its slots, colour and stamp flags once, while it binds, and the rest arrives
 * through bound properties and commands. A finished drag is turned into a page number and handed
 * to jumpToPage; the view model then toggles the page's OnScroll, and the page springs itself to
 * the middle. So the scrolling starts from the view model, whether a drag or the opening of the
 * album asked for it.
 */
#include "controller/GameController.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/store/DealCollectorPanelViewModel.h"
#include "features/store/DealReviewPanelViewModel.h"
#include "foundation/converters/Converters.h"
#include "foundation/sound/SoundService.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/SpringPanel.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/bindings/PictureFile.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewController.h"

namespace {

// A stamp starts at three times its size and shrinks to full size 1 within StampSeconds, as if
// pressed onto the page.
constexpr float StampScale = 3;
constexpr float StampSeconds = 1;
constexpr float PageSpring = 12;

// Without a game or its sound service the stamp is silent and the animation still runs.
void PlayStampSound()
{
    if (const auto game = GameController::Instance(); game && game->SoundService)
        game->SoundService->PlaySoundEffect("StampEffect");
}

}

/// One album page: four slots, the page's reward, and the stamp of the deal just bought.
class DealCollectorElementView : public BaseCollectionViewCell<DealCollectorElementViewModel> {
public:
    // The handles are numbered like the slots: 1 top left, 2 top right, 3 bottom left, 4 bottom
    // right. Nothing here assigns them; they are named again in the FIELDS list below, so a handle
    // added or renamed must change in both places.
    Handle<Ui::Picture> DealCollectorBG;
    Handle<Ui::Widget> HeaderLineContainer;
    Handle<Ui::Widget> EmptySlot1, Container1;
    Handle<Ui::Picture> SpecialDealIcon1;
    Handle<Ui::Label> SpecialDealNameLabel1;
    Handle<Ui::Button> BtnEmpty1, BtnDeal1;
    Handle<Ui::Sprite> TopLeftStampTick;
    Handle<Ui::Widget> EmptySlot2, Container2;
    Handle<Ui::Picture> SpecialDealIcon2;
    Handle<Ui::Label> SpecialDealNameLabel2;
    Handle<Ui::Button> BtnEmpty2, BtnDeal2;
    Handle<Ui::Sprite> TopRightStampTick;
    Handle<Ui::Widget> EmptySlot3, Container3;
    Handle<Ui::Picture> SpecialDealIcon3;
    Handle<Ui::Label> SpecialDealNameLabel3;
    Handle<Ui::Button> BtnEmpty3, BtnDeal3;
    Handle<Ui::Sprite> BottomLeftStampTick;
    Handle<Ui::Widget> EmptySlot4, Container4;
    Handle<Ui::Picture> SpecialDealIcon4;
    Handle<Ui::Label> SpecialDealNameLabel4;
    Handle<Ui::Button> BtnEmpty4, BtnDeal4;
    Handle<Ui::Sprite> BottomRightStampTick;
    Handle<Ui::Widget> DealRewardEmptySlot;
    Handle<Ui::Label> ShowDealLabel;
    Handle<Ui::Button> BtnRewardEmpty;
    Handle<Ui::Widget> DealRewardContainer;
    Handle<Ui::Picture> DealRewardIcon;
    Handle<Ui::Widget> UnlockDealLabelContainer;
    Handle<Ui::Label> UnlockDealLabel, UnlockDealLabelShadow;
    Handle<Ui::Widget> OutLineContainer;
    Handle<Ui::Button> BtnRewardDeal;
    Handle<Ui::Sprite> DealRewardStampTick;

private:
    using Page = DealCollectorElementViewModel;

    // Deal, SpecialDealTexture and SpecialDealName are plain arrays and not properties, so the
    // slots are filled by hand here and later changes to the arrays would not reach the widgets.
    // Stamp runs last because it hides the reward star that the lines before it may have switched
    // on.
    void Bind(BindingSet<Page>& set) override
    {
        const auto page = ViewModel();
        // These four arrays are parallel to page->Deal: index i must mean the same slot in each,
        // or one deal's picture would land beside another's name.
        const Handle<Ui::Widget> empty[] = {EmptySlot1, EmptySlot2, EmptySlot3, EmptySlot4};
        const Handle<Ui::Widget> filled[] = {Container1, Container2, Container3, Container4};
        const Handle<Ui::Picture> icons[] = {SpecialDealIcon1, SpecialDealIcon2, SpecialDealIcon3, SpecialDealIcon4};
        const Handle<Ui::Label> names[] = {SpecialDealNameLabel1, SpecialDealNameLabel2, SpecialDealNameLabel3,
                                           SpecialDealNameLabel4};
        for (size_t i = 0; i < page->Deal.size(); ++i) {
            // A slot is empty when no id was given for it and also when its id has no deal, so an
            // empty slot can stand before a filled one.
            const bool has = page->Deal[i] != nullptr;
            empty[i]->GetObject()->SetActive(!has);
            filled[i]->GetObject()->SetActive(has);
            names[i]->SetText(page->SpecialDealName[i]);
            if (has)
                PictureFile::Of(icons[i])->Load(page->SpecialDealTexture[i],
                                                [icon = icons[i]](const Handle<Texture2D>& texture) {
                                                    // The texture may arrive after the cell has gone, so
                                                    // the callback keeps its own handle to the picture
                                                    // and checks it before use.
                                                    if (icon)
                                                        icon->SetMainTexture(texture);
                                                });
        }
        // The header line follows the first slot alone, whatever the other three hold.
        HeaderLineContainer->GetObject()->SetActive(page->Deal[0] != nullptr);
        // The four empty buttons share one command, since an empty slot leads to the same place
        // wherever it is. A filled slot needs its own command to say which deal was meant.
        for (const auto& button : {BtnEmpty1, BtnEmpty2, BtnEmpty3, BtnEmpty4})
            set.Click(button, &Page::EmptySlotCommand);
        set.Click(BtnDeal1, &Page::DealCommand1);
        set.Click(BtnDeal2, &Page::DealCommand2);
        set.Click(BtnDeal3, &Page::DealCommand3);
        set.Click(BtnDeal4, &Page::DealCommand4);
        // The two reward containers hang on the same property, one of them negated, so exactly one
        // shows: the hint on a locked page, the reward picture on an open one.
        set.Active(DealRewardEmptySlot, &Page::IsLockedPage);
        set.Active(DealRewardContainer, &Page::IsLockedPage).WithConversion(Converters::Not);
        set.Text(ShowDealLabel, &Page::ToShowDealRewardText);
        set.Picture(DealRewardIcon, &Page::DealRewardThumbnail);
        // On an open page that is not yet full, the label says how many packs are missing. Once
        // the reward is unlocked the label gives way to the outline.
        set.Active(UnlockDealLabelContainer, &Page::IsDealRewardUnlocked).WithConversion(Converters::Not);
        set.Text(UnlockDealLabel, &Page::ToUnlockDealRewardText);
        set.Text(UnlockDealLabelShadow, &Page::ToUnlockDealRewardText);
        set.Active(OutLineContainer, &Page::IsDealRewardUnlocked);
        set.Click(BtnRewardDeal, &Page::DealRewardCommand);
        // The bool carries no meaning; each notice is a request to centre this page. The value
        // present at binding is no request, so it is left out, or pages would try to centre
        // themselves as they are built.
        set.Call(this, [this](bool) { OnScroll(); }, &Page::OnScroll).ChangesOnly();
        // The reward's star marks a full page, whose set is the player's; on a page still filling it would say so too.
        DealRewardStampTick->GetObject()->SetActive(page->IsDealRewardUnlocked.Get());
        BackgroundOnChange();
        Stamp();
    }

    // The mode indexes Names directly, so the order here must stay that of DealCollectorBGColor:
    // blue 0, green 1, pink 2, yellow 3. Page 0 is pink, so it loads Names[2], "new_bg_pink". A
    // value outside 0 to 3 leaves the picture as it is.
    void BackgroundOnChange()
    {
        static constexpr const char* Names[] = {"new_bg_blue", "new_bg_green", "new_bg_pink", "new_bg_yellow"};
        const auto mode = static_cast<int>(ViewModel()->DealCollectorBGTextureMode.Get());
        if (mode >= 0 && mode < 4)
            DealCollectorBG->SetMainTexture(Resources::Load<Texture2D>(Names[mode]));
    }

    // Plays at most one animation. The first three slots have a single stamp and return at once;
    // the fourth also completes the page, so it is handled apart with two stamps in a row.
    void Stamp()
    {
        const auto page = ViewModel();
        const std::pair<const Property<bool>*, Handle<Ui::Sprite>> slots[] = {
            {&page->ShowTopLeftStamp, TopLeftStampTick},
            {&page->ShowTopRightStamp, TopRightStampTick},
            {&page->ShowBottomLeftStamp, BottomLeftStampTick}};
        for (const auto& [flag, tick] : slots) {
            if (!flag->Get())
                continue;
            // The tick is enlarged before the tween starts, so the tween has something to shrink
            // from.
            tick->GetTransform()->SetLocalScale(Vector3::One * StampScale);
            Tweens::Scale(tick->GetTransform(), 1, StampSeconds);
            PlayStampSound();
            return;
        }
        if (!page->ShowBottomRightStamp)
            return;
        // The page is full: the last slot's stamp, then the reward's.
        const auto reward = DealRewardStampTick;
        // Bind has just shown the star because the page is full. It is hidden until the slot's
        // stamp has landed, so the two do not appear together.
        reward->GetObject()->SetActive(false);
        BottomRightStampTick->GetTransform()->SetLocalScale(Vector3::One * StampScale);
        reward->GetTransform()->SetLocalScale(Vector3::One * StampScale);
        PlayStampSound();
        // Slot stamp and first sound start at 0 seconds, the slot stamp lands at 1, and there the
        // callback shows the star with the second sound; the star lands at 2. The page may go away
        // meanwhile, hence the check of the handle in the callback.
        Tweens::Sequence()
            .Append(Tweens::Scale(BottomRightStampTick->GetTransform(), 1, StampSeconds))
            .AppendCallback([reward] {
                if (!reward)
                    return;
                reward->GetObject()->SetActive(true);
                Tweens::Scale(reward->GetTransform(), 1, StampSeconds);
                PlayStampSound();
            });
    }

    /// Springs the album so that this page stands in its middle.
    void OnScroll()
    {
        // The page finds the scroll view above itself in the scene, so it needs no link to the
        // panel view. With no scroll view, or no clipping panel on it, nothing moves.
        const auto scroll = GetObject()->GetComponentInParent<Ui::ScrollView>();
        if (!scroll || !scroll->GetPanel() || !scroll->GetPanel()->Clips())
            return;
        // Centring may carry the first or last page past the edge of the content, so the bounds
        // are applied once the spring has finished. The scroll view is checked again because time
        // has passed.
        scroll->SpringToCentre(GetTransform(), PageSpring)->Finished.Add(this, [this, scroll] {
            if (scroll)
                (void)scroll->RestrictWithinBounds(true);
            Log::Info("Enable Page: {}", ViewModel()->PageNumber.Get());
        });
    }
};

/// A dot under the album for each page, light on the page shown.
class DealCollectorIndicatorView : public BaseCollectionViewCell<DealCollectorElementViewModel> {
public:
    Handle<Ui::Sprite> Indicator;

private:
    using Page = DealCollectorElementViewModel;

    void Bind(BindingSet<Page>& set) override
    {
        // The dot listens to the same IsShowing that jumpToPage switches, so it needs no index or
        // page count of its own.
        set.Call(this, &DealCollectorIndicatorView::OnSelectedChange, &Page::IsShowing);
    }

    void OnSelectedChange(bool isShowing)
    {
        // 181 / 255 is about 0.71, the light grey of the page shown; 32 / 255 is about 0.13, the
        // dark grey of the others.
        const float grey = isShowing ? 181 / 255.0f : 32 / 255.0f;
        Indicator->SetColor({grey, grey, grey, 1});
    }
};

/// The deal album: its pages, dragged a page at a time, and their indicators.
class DealCollectorPanelView : public BaseCollectionViewController<DealCollectorPanelViewModel>,
                               public IBnxModalVantorView {
public:
    Handle<Ui::Widget> Panel;
    Handle<ViewKit::UICollectionView> DealCollectorCollection, DealIndicatorCollection;
    Handle<Ui::Widget> ImageMain;
    Handle<Ui::ScrollView> DealCollectorScrollView;
    Handle<Ui::Button> BtnClose;
    // Where the content stood when the drag began; OnDragFinished measures the distance from here.
    // It is run-time state and so stays out of FIELDS.
    float originPosX = 0;

private:
    using Album = DealCollectorPanelViewModel;

    void Bind(BindingSet<Album>& set) override
    {
        // Both collections take the same list, which keeps one dot for each page in the same
        // order.
        set.Items(DealCollectorCollection, &Album::DealCollectorList);
        set.Items(DealIndicatorCollection, &Album::DealCollectorList);
        set.Click(BtnClose, &Album::CloseCommand);
        // Init does not set IsShowView, so its value at binding says nothing about hiding. The
        // panel keeps its own state until a review opens or closes.
        set.Call(this, [this](bool shown) { Panel->GetObject()->SetActive(shown); }, &Album::IsShowView).ChangesOnly();
        DealCollectorScrollView->DragStarted.Add(this, &DealCollectorPanelView::OnDragStarted);
        DealCollectorScrollView->DragFinished.Add(this, &DealCollectorPanelView::OnDragFinished);
    }

    void ShowHideViewChanged(bool isShowView) { Panel->GetObject()->SetActive(isShowView); }

    void OnDragStarted() { originPosX = DealCollectorScrollView->ContentPosition().X; }

    // Turns the distance dragged into whole pages, rounded up, so a short drag already turns one.
    // With a width of 600, going from 0 to -250 gives ceil(0.42) = 1 page forward, and to -700
    // gives ceil(1.17) = 2. Content moved left means forward, moved right means back.
    void OnDragFinished()
    {
        if (!DealCollectorScrollView)
            return;
        const auto album = ViewModel();
        const float x = DealCollectorScrollView->ContentPosition().X;
        // At least 1, so that a picture without width does not cause a division by zero.
        const float width = static_cast<float>(std::max(1, ImageMain->Width()));
        const int pages = static_cast<int>(std::ceil(std::abs(x - originPosX) / width));
        int target = x < originPosX ? album->CurrentPageNumber + pages : album->CurrentPageNumber - pages;
        // Page numbers run from 0 to MaxPageNumber - 1. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp does not allow.
        target = std::clamp(target, 0, std::max(0, album->MaxPageNumber - 1));
        // Called even when the target is the current page: a drag back from page 0 clamps to 0,
        // and the jump springs the page to its place again.
        album->jumpToPage(target);
    }
};

/// What a deal or a reward set holds, over the album.
class DealReviewPanelView : public BaseCollectionViewController<DealReviewPanelViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Button> BtnBack, BtnInfo;
    Handle<Ui::Label> SpecialDealName;
    Handle<Ui::Picture> SpecialDealTexture;
    Handle<Ui::Button> BtnClose;
    Handle<Ui::Label> InfoTitle;
    Handle<ViewKit::UICollectionView> SpecialDealItemList;
    Handle<Ui::Button> Block;
    Handle<Ui::Widget> InfoPanel;

private:
    using Review = DealReviewPanelViewModel;

    void Bind(BindingSet<Review>& set) override
    {
        // Back and close run the same command, so both end in the callback that brings the album
        // back.
        set.Click(BtnBack, &Review::BackCommand);
        set.Click(BtnClose, &Review::BackCommand);
        set.Text(SpecialDealName, &Review::DealName);
        set.Text(InfoTitle, &Review::DealName);
        set.Picture(SpecialDealTexture, &Review::DealTexture);
        set.Items(SpecialDealItemList, &Review::DisplayItemList);
    }
};

DESCRIBE(DealCollectorElementView)
{
    Base<BaseCollectionViewCell<DealCollectorElementViewModel>>();
    FIELDS(DealCollectorBG, HeaderLineContainer, EmptySlot1, Container1, SpecialDealIcon1, SpecialDealNameLabel1,
           BtnEmpty1, BtnDeal1, TopLeftStampTick, EmptySlot2, Container2, SpecialDealIcon2, SpecialDealNameLabel2,
           BtnEmpty2, BtnDeal2, TopRightStampTick, EmptySlot3, Container3, SpecialDealIcon3, SpecialDealNameLabel3,
           BtnEmpty3, BtnDeal3, BottomLeftStampTick, EmptySlot4, Container4, SpecialDealIcon4, SpecialDealNameLabel4,
           BtnEmpty4, BtnDeal4, BottomRightStampTick, DealRewardEmptySlot, ShowDealLabel, BtnRewardEmpty,
           DealRewardContainer, DealRewardIcon, UnlockDealLabelContainer, UnlockDealLabel, UnlockDealLabelShadow,
           OutLineContainer, BtnRewardDeal, DealRewardStampTick);
}

DESCRIBE(DealCollectorIndicatorView)
{
    Base<BaseCollectionViewCell<DealCollectorElementViewModel>>();
    FIELDS(Indicator);
}

DESCRIBE(DealCollectorPanelView)
{
    Base<BaseCollectionViewController<DealCollectorPanelViewModel>>();
    // The path ties this view to its layout, so it has to change together with the layout's place
    // or name.
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/DealCollectorPanelView"));
    FIELDS(Panel, DealCollectorCollection, DealIndicatorCollection, ImageMain, DealCollectorScrollView, BtnClose);
}

DESCRIBE(DealReviewPanelView)
{
    Base<BaseCollectionViewController<DealReviewPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/DealReviewPanelView"));
    FIELDS(BtnBack, BtnInfo, SpecialDealName, SpecialDealTexture, BtnClose, InfoTitle, SpecialDealItemList, Block,
           InfoPanel);
}
