/*
 * Runs the stash panel from opening to purchase. Show refuses to open without a running stash;
 * otherwise the controller loads the view, and FinishInit has the model read the service before
 * copying the result into the widgets. Pages are switched through the model: a button sets its
 * page's flag and changes ShowMainPanel, and the watch on ShowMainPanel plays the animation whose
 * end swaps the panels. Late answers, such as the store's price, are wrapped in Weak so that they
 * are dropped once their owner has gone.
 */
#include "features/seasonpass/StylishStashView.h"

#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "engine/scene/Transform.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/store/QoxaIapService.h"
#include "kits/canvas/Image.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/framework/animation/AnimationProfile.h"
#include "ui/framework/light/UIViewController.h"

#include <fmt/format.h>

// What the panel shows

int StylishStashViewModel::CurrentGem() const
{
    return StylishStashService::Instance()->StashGem();
}

void StylishStashViewModel::OnViewShowing()
{
    const auto service = StylishStashService::Instance();
    // The update goes first, so that the name, price and limits read below belong to the stash it
    // leaves running. There may still be none, hence the fallback name.
    service->CheckAndUpdateStylishStash();
    const auto stash = service->GetCurrentStylishStash();
    Name = stash ? stash->DisplayName : std::string("Stylish Stash");
    // The service's price stands in until the store answers. The g format drops trailing zeros:
    // 4.99 stays 4.99, while 5.0 becomes 5.
    Price = fmt::format("{:g}", service->GetPrice());
    const std::string sku = service->GetSku();
    if (const auto store = Korrin::Services::QoxaIapService::Instance()) {
        // The store's own price, in the player's currency, once it knows the product.
        store->FetchAdditionProduct(sku, Weak(this, [this, sku] {
                                        // The product is looked up again when the answer comes; if
                                        // the store still does not know it, the first price stays.
                                        // Setting Price sets off the view's watch, which rewrites
                                        // the button's caption.
                                        if (const auto product =
                                                Korrin::Services::QoxaIapService::Instance()->FindProduct(sku))
                                            Price = product->Price;
                                    }));
    }
    ShowItemInfoBtn = service->HasFirstReward();
    MaxGem = service->GetMaxGemForPurchase();
    MinGem = 0;
    QualifiedGem = service->GetMinGemForPurchase();
    // Reaching the minimum is enough: with a minimum of 60, 59 gems keep the purchase locked and
    // 60 unlock it.
    EnableBuyBtn = CurrentGem() >= QualifiedGem;
    const auto player = UserDataService::Instance();
    if (const auto gift = player ? player->GetProduct(service->GetFirstPurchaseGiftProductId()) : nullptr) {
        FirstGiftThumbnail = gift->GetThumbnail();
        FirstGiftName = gift->Name;
    }
    ShowCheatAddBtn = player && player->UserData()->IsCheating;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogEvent("stylish_stash_panel");
}

// Only chooses the sprite's name; ShowBuyState calls this first and then hands BagImageName to the
// picture.
void StylishStashViewModel::UpdateBagImage(StashStatus status)
{
    const auto stash = StylishStashService::Instance()->GetCurrentStylishStash();
    if (!stash) {
        BagImageName = "sylish_stash_lv1_empty_icon";
        return;
    }
    BagImageName = status == StashStatus::HalfFull ? stash->StashHalfImageName
                   : status == StashStatus::Full   ? stash->StashFullImageName
                                                   : stash->StashEmptyImageName;
}

void StylishStashViewModel::OnBuyBtnClicked(std::function<void(bool)> done)
{
    StylishStashService::Instance()->PurchaseStylishStashGem(std::move(done));
}

void StylishStashViewModel::OnInfoBtnClicked()
{
    // The page's flag goes up before ShowMainPanel drops, because that drop starts SwitchPage, and
    // HideMainPanel then reads the flags to choose the page to show.
    ShowInfoPanel = true;
    ShowMainPanel = false;
}

void StylishStashViewModel::OnItemBtnClicked()
{
    ShowItemPanel = true;
    ShowMainPanel = false;
}

void StylishStashViewModel::OnCloseBtnClicked()
{
    const auto views = newframework::UIViewController::Instance();
    if (const auto view = views->GetView<StylishStashView>())
        views->CloseView(view->ViewModel(), true);
}

// The panel

bool StylishStashView::Show(std::function<void()> closed)
{
    // Without a running stash there is nothing to show or to buy.
    if (!StylishStashService::Instance()->GetCurrentStylishStash())
        return false;
    newframework::UIViewController::Instance()->LoadView<StylishStashView, StylishStashViewModel>(
        [closed = std::move(closed)](const Handle<StylishStashView>&, const Ptr<StylishStashViewModel>& panel) {
            // An empty callback is kept out of the signal, since calling an empty std::function
            // throws.
            if (closed)
                panel->OnClosed.Add(closed);
        });
    return true;
}

void StylishStashView::FinishInit()
{
    UIView::FinishInit();
    const auto model = ViewModel();
    model->OnViewShowing();
    MainPanelTitle->SetText(model->Name);
    ItemTitle->SetText(model->FirstGiftName);
    MinGem->SetText(std::to_string(model->MinGem));
    MaxGem->SetText(std::to_string(model->MaxGem));
    QualifiedGem->SetText(std::to_string(model->QualifiedGem));
    // The minimum's marker stands at its share of the bar.
    const float share = model->MaxGem > 0 ? static_cast<float>(model->QualifiedGem) / model->MaxGem : 0;
    // The offset counts from the middle of the bar. With a minimum of 60 and a capacity of 200 the
    // share is 0.3, so the marker goes to 0.3 * 645 - 322.5 = -129, left of the centre. A capacity
    // of zero puts it at the left end.
    QualifiedGemGroup->GetTransform()->SetLocalPosition({share * BarWidth - BarWidth / 2, 0, 0});
    CurrentGem->SetText(std::to_string(model->CurrentGem()));
    BuyBtnText->SetText(model->Price.Get() + " Buy");
    _price = model->Price.Watch(Weak(this, [this] { BuyBtnText->SetText(ViewModel()->Price.Get() + " Buy"); }));
    _itemImageBind.OnValueChanged(ItemRawImage, Value::From(model->FirstGiftThumbnail),
                                  Weak(this, [this](const auto&, const auto&) { ItemLoadingImage->SetActive(false); }));
    _mainImageBind.OnValueChanged(
        ItemPanelItemImage, Value::From(model->FirstGiftThumbnail),
        Weak(this, [this](const auto&, const auto&) { ItemPanelLoadingImage->SetActive(false); }));
    CheatAddStashGemBtn->GetObject()->SetActive(model->ShowCheatAddBtn);
    ShowBuyState();
    InfoBtn->Clicked.Add(this, [this] { ViewModel()->OnInfoBtnClicked(); });
    ItemInfoBtn->Clicked.Add(this, [this] { ViewModel()->OnItemBtnClicked(); });
    BuyBtn->Clicked.Add(this, [this] { OnBuyBtnClicked(); });
    CloseBtn->Clicked.Add(this, [this] { ViewModel()->OnCloseBtnClicked(); });
    CheatAddStashGemBtn->Clicked.Add(this, [this] { OnCheatAddBtnClicked(); });
    InfoPanelCloseBtn->Clicked.Add(this, [this] { OnCloseInfoPanelBtnClicked(); });
    ItemPanelCloseBtn->Clicked.Add(this, [this] { OnCloseItemPanelBtnClicked(); });
    // An open info or item page closes first, as its own close button would.
    BackButtons = {ItemPanelCloseBtn, InfoPanelCloseBtn, CloseBtn};
    _pages = model->ShowMainPanel.Watch(Weak(this, [this] { SwitchPage(); }));
    InfoPanel->SetActive(false);
    ItemPanel->SetActive(false);
    // ShowMainPanel starts out true, so no change would set the watch off; the first opening is
    // started by hand.
    SwitchPage();
    OnGameUpdate();
}

void StylishStashView::OnDestroy()
{
    // The subscriptions and picture binds are let go before the base class tears the view down, so
    // that no late change reaches its widgets.
    _pages = {};
    _price = {};
    _itemImageBind.OnUnRegister(ItemRawImage);
    _mainImageBind.OnUnRegister(ItemPanelItemImage);
    UIView::OnDestroy();
}

void StylishStashView::OnGameUpdate()
{
    UIView::OnGameUpdate();
    RemainingTimer->SetText(StylishStashService::Instance()->GetRemainingTimeString());
}

void StylishStashView::ShowBuyState()
{
    const auto model = ViewModel();
    using Status = StylishStashViewModel::StashStatus;
    if (model->EnableBuyBtn) {
        DescriptionText->SetText("Show me what you got and I'll give you a fitting prize!");
        // Anything from the minimum up to just below the capacity counts as half full: with a
        // minimum of 60 and a capacity of 200, both 60 and 199 show that bag, and 200 shows the
        // full one.
        model->UpdateBagImage(model->CurrentGem() == model->MaxGem ? Status::Full : Status::HalfFull);
        BuyBtnBgImage->SetSpriteName("season_confirm_btn");
    } else {
        DescriptionText->SetText("Only the most hard-working stylists deserve the best of the best!");
        model->UpdateBagImage(Status::Empty);
        BuyBtnBgImage->SetSpriteName("season_confirm_btn_disabled");
    }
    TickImage->SetActive(model->EnableBuyBtn);
    BagImage->SetSpriteName(model->BagImageName);
}

void StylishStashView::ShowProgressBarAmount()
{
    static const TweenId fill = "StylishStashProgressBar";
    // A refill that comes while one runs (a page back, a developer's gems) starts from the end of the last.
    Tweens::Complete(fill, false);
    const auto model = ViewModel();
    // The bar takes a share of the capacity, so 50 gems of 200 fill it to 0.25 over a second and a
    // half.
    const float to = model->MaxGem > 0 ? static_cast<float>(model->CurrentGem()) / model->MaxGem : 0;
    ProgressBar->SetValue(0);
    Tweens::Float(0, to, 1.5f, Weak(this, [this](float value) { ProgressBar->SetValue(value); }))
        .SetEase(Ease::OutQuad)
        .SetId(fill)
        .OnComplete(Weak(this, [this] {
            // The gift button swings only once the bar has stopped, and only when there is a first
            // reward to point to.
            if (ViewModel()->ShowItemInfoBtn)
                ItemInfoSwing();
        }));
}

void StylishStashView::ItemInfoSwing()
{
    static const TweenId swing = "StylishStashItmeSwing";
    // A swing still running is brought to its end first, so that the new one starts from the
    // button's resting angle.
    Tweens::Complete(swing);
    Tweens::PunchRotation(ItemInfoBtn->GetTransform(), {0, 0, 8}, 0.5f, 10, 0.5f).SetEase(Ease::InBounce).SetId(swing);
}

void StylishStashView::OnBuyBtnClicked()
{
    // The button still takes taps below the minimum, though it looks disabled; such a tap is
    // answered with a hint instead of a purchase.
    if (!ViewModel()->EnableBuyBtn) {
        if (const auto player = UserDataService::Instance())
            player->ShowBubbleMessage("Get more gems to unlock and win the prize!");
        return;
    }
    // A purchase closes the panel; one that fails leaves it open to try again.
    ViewModel()->OnBuyBtnClicked(Weak(this, [this](bool bought) {
        if (bought)
            ViewModel()->OnCloseBtnClicked();
    }));
}

void StylishStashView::OnCheatAddBtnClicked()
{
    const auto service = StylishStashService::Instance();
    const auto player = UserDataService::Instance();
    if (!player)
        return;
    const auto user = player->UserData();
    // Adds what one challenge earns but stops at the capacity: with 195 of 200 gems and 10 earned,
    // the player ends with 200.
    user->StashGem = std::min(user->StashGem.Get() + service->GetGemEarnedPerAction(
                                                         StylishStashService::StylishStashTransactionPlace::Challenge),
                              ViewModel()->MaxGem);
    user->Save();
    CurrentGem->SetText(std::to_string(ViewModel()->CurrentGem()));
    ShowProgressBarAmount();
}

// Runs on a change of ShowMainPanel, and once from FinishInit. False only plays the main page's
// exit; the next page waits for HideMainPanel at its end.
void StylishStashView::SwitchPage()
{
    if (ViewModel()->ShowMainPanel) {
        MainPanel->SetActive(true);
        // The page pops in; the bar fills once it stands.
        OpenMainPanelAnimation->PlayFirst(Weak(this, [this] { OnOpenAnimationCompleted(); }));
        return;
    }
    ClosePanelAnimation->PlayFirst(Weak(this, [this] { HideMainPanel(); }));
}

void StylishStashView::HideMainPanel()
{
    const auto model = ViewModel();
    // Leaves the main page ready for its next opening: an empty bar, the gift button hidden until
    // the page stands, and full scale, whatever the closing animation left.
    ProgressBar->SetValue(0);
    ItemInfoBtn->GetObject()->SetActive(false);
    MainPanel->SetActive(false);
    MainPanel->GetTransform()->SetLocalScale(Vector3::One);
    if (model->ShowInfoPanel) {
        ResetInfoPanel();
        InfoPanel->GetTransform()->SetLocalScale(Vector3::One);
        InfoPanel->SetActive(true);
    } else if (model->ShowItemPanel) {
        ItemPanel->SetActive(true);
        ItemPanelOpenAnimationProfile->PlayFirst();
    }
}

// Steps and arrows shrink to zero in x and y with z kept at 1, while the text groups turn
// transparent. This must come before the panel becomes active, or the parts would show before
// their entrance.
void StylishStashView::ResetInfoPanel()
{
    // Their own animations bring them in as the page shows.
    for (const auto& shown : {Step1, Step2, Step3, Arrow1, Arrow2})
        shown->GetTransform()->SetLocalScale({0, 0, 1});
    for (const auto& group : {TitleCanvasGroup, ContentCanvasGroup, Step1TextCanvasGroup, Step2TextCanvasGroup,
                              Step3TextCanvasGroup, PurseDescriptionCanvasGroup})
        group->SetAlpha(0);
}

void StylishStashView::OnCloseInfoPanelBtnClicked()
{
    // Cleared because HideMainPanel looks at this flag first: left true, it would bring this page
    // up again when the gift page is asked for.
    ViewModel()->ShowInfoPanel = false;
    InfoPanelCloseAnimationProfile->PlayFirst(Weak(this, [this] { HideInfoPanel(); }));
}

void StylishStashView::HideInfoPanel()
{
    InfoPanel->SetActive(false);
    // Set after the panel is hidden, since this change starts SwitchPage and with it the main
    // page's opening.
    ViewModel()->ShowMainPanel = true;
}

void StylishStashView::OnCloseItemPanelBtnClicked()
{
    ViewModel()->ShowItemPanel = false;
    ItemPanelCloseAnimationProfile->PlayFirst(Weak(this, [this] { HideItemPanel(); }));
}

void StylishStashView::HideItemPanel()
{
    ItemPanel->SetActive(false);
    // The scale is restored here because HideMainPanel resets it for the info page but not for
    // this one.
    ItemPanel->GetTransform()->SetLocalScale(Vector3::One);
    ViewModel()->ShowMainPanel = true;
}

void StylishStashView::OnOpenAnimationCompleted()
{
    ShowProgressBarAmount();
    ItemInfoBtn->GetObject()->SetActive(ViewModel()->ShowItemInfoBtn);
}

DESCRIBE(StylishStashViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(StylishStashView)
{
    Base<newframework::BaseView>();
    FIELDS(MainPanel, InfoPanel, ItemPanel, QualifiedGemGroup, TickImage, ItemLoadingImage, ItemPanelLoadingImage,
           MainPanelTitle, RemainingTimer, CurrentGem, DescriptionText, MinGem, QualifiedGem, MaxGem, BuyBtnText,
           ItemTitle, PercentageOffText, ProgressBar, BagImage, BuyBtnBgImage, ItemRawImage, ItemPanelItemImage,
           InfoBtn, ItemInfoBtn, CloseBtn, BuyBtn, CheatAddStashGemBtn, InfoPanelCloseBtn, ItemPanelCloseBtn, Step1,
           Step2, Step3, Arrow1, Arrow2, TitleCanvasGroup, ContentCanvasGroup, Step1TextCanvasGroup);
    FIELDS(Step2TextCanvasGroup, Step3TextCanvasGroup, PurseDescriptionCanvasGroup, OpenMainPanelAnimation,
           InfoPanelCloseAnimationProfile, ItemPanelOpenAnimationProfile, ItemPanelCloseAnimationProfile);
}
