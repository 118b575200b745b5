/*
 * Shows one bundle in an overlay: its picture, prices, time left and a scrolling list of contents,
 * with buttons to buy or close. Show loads the view and has Init fill the model, which asks the
 * service for prices and makes one element model per content. FinishInit then reads that model, so
 * CC must be set before it runs. Prices may arrive later and reach the labels through watches,
 * while a game tick renews the time left. Cells share one handler that closes their info bubbles,
 * which keeps a single bubble open across the list.
 */
#include "features/events/ChicChoiceDetailView.h"

#include "controller/GameController.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/user/UserChicChoice.h"
#include "engine/scene/Transform.h"
#include "features/events/ChicChoiceService.h"
#include "features/events/ChicChoiceViewModel.h"
#include "features/events/EventPicture.h"
#include "features/seasonpass/SeasonRewardItem.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

#include <fmt/format.h>

namespace {

// Null when there is no game, so callers test the result before use.
Ptr<ChicChoiceService> Service()
{
    const auto game = GameController::Instance();
    return game ? game->ChicChoiceService : nullptr;
}

bool IsPlainAmount(const DB::ChicChoiceContent& content)
{
    return !content.IsItemType();
}

}

// The view model

void ChicChoiceDetailViewModel::Init(Ptr<DB::ChicChoice> cc, const Ptr<ChicChoiceViewModel>& ccvm)
{
    CCVM = ccvm;
    CC = std::move(cc);
    if (const auto service = Service()) {
        const WeakPtr<ChicChoiceDetailViewModel> self = Self(this);
        // A price can come back after the view has closed, so the callback holds the model weakly
        // and drops the answer if it is gone. Each text is set only for a SKU that is filled in.
        if (!CC->Sku.empty())
            service->GetSkuPrice(CC->Sku, [self](const std::string& price) {
                if (const auto model = self.lock())
                    model->PriceText = price;
            });
        if (!CC->DisplaySku.empty())
            service->GetSkuPrice(CC->DisplaySku, [self](const std::string& price) {
                if (const auto model = self.lock())
                    model->DisplayPriceText = price;
            });
    }
    // Reads CC, so it has to follow the assignment above.
    InitDealInfoVMList();
}

void ChicChoiceDetailViewModel::InitDealInfoVMList()
{
    ChicChoiceDetailElementVMList.clear();
    for (const auto& content : CC->ChicChoiceChicChoiceContents())
        ChicChoiceDetailElementVMList.push_back(New<ChicChoiceDetailElementViewModel>(content));
}

void ChicChoiceDetailViewModel::OnCloseBtnClicked()
{
    newframework::UIViewController::Instance()->CloseView(Self(this), true);
}

void ChicChoiceDetailViewModel::OnBuyBtnClicked()
{
    const auto service = Service();
    if (!service || !CC)
        return;
    ShowLoadingIcon();
    // Either result takes the loading icon down. A purchase that did not go through leaves the
    // view open, so the user can press again; a successful one closes it and refreshes the list of
    // the screen behind, if that screen still exists.
    service->OnPressBuy(CC, [self = WeakPtr<ChicChoiceDetailViewModel>(Self(this))](bool bought) {
        const auto model = self.lock();
        if (!model)
            return;
        model->CloseLoadingIcon();
        if (!bought)
            return;
        const auto screen = model->CCVM.lock();
        model->OnCloseBtnClicked();
        if (screen)
            screen->UpdateChicChoiceElementViewModelList();
    });
}

// The view

void ChicChoiceDetailView::Show(const Ptr<DB::ChicChoice>& cc, const Ptr<ChicChoiceViewModel>& screen)
{
    // Without the light framework's canvases (a screen without a scene) there is nothing to show it on.
    if (!cc || !newframework::UIViewController::GetLayer(newframework::UILayer::Overlay))
        return;
    newframework::UIViewController::Instance()->LoadView<ChicChoiceDetailView, ChicChoiceDetailViewModel>(
        [cc, screen](const auto&, const Ptr<ChicChoiceDetailViewModel>& model) { model->Init(cc, screen); });
}

void ChicChoiceDetailView::FinishInit()
{
    const auto game = GameController::Instance();
    // Removes an action already held under this key before a new one is added at the end.
    if (game)
        game->RemoveGameTickAction(TickKey);
    UIView::FinishInit();
    // The template only serves as the source of copies; it stays hidden and each copy is switched
    // on by itself.
    ContentTemplate->SetActive(false);
    const auto model = ViewModel();
    const auto& cc = *model->CC;
    // A negative duration hides the whole time group, label and surroundings alike; a duration of
    // 0 still shows it.
    RemainTime->GetTransform()->Parent()->GetObject()->SetActive(cc.Duration >= 0);
    OnUpdateDealInfoElementList();
    ContentScroll->DragStarted.Add(this, &ChicChoiceDetailView::OnDragAction);
    CloseBtn->Clicked.Add(this, [this] { ViewModel()->OnCloseBtnClicked(); });
    CloseBtn2->Clicked.Add(this, [this] { ViewModel()->OnCloseBtnClicked(); });
    BackButtons = {CloseBtn, CloseBtn2};
    // A bundle of one thing shows that thing, others their own picture, as their cells do; a name without a folder is
    // a currency's sprite, drawn at once.
    const std::string image = model->CC->ImagePath();
    const bool isFile = image.find('/') != std::string::npos;
    CurrencySprite->GetObject()->SetActive(!isFile);
    if (isFile)
        ShowEventPicture(Image, image);
    else
        CurrencySprite->SetSpriteName(image);
    Name->SetText(cc.Title);
    RemainTime->SetText(cc.TimeLeftText());
    ItemCountLabel->GetTransform()->Parent()->GetObject()->SetActive(cc.ItemCount != 0);
    ItemCountLabel->SetText(cc.ItemCountText());
    // The price goes to the pack button and to the discount layout's actual price, since UpdateUI
    // decides which button is seen. The call below covers prices that are already here, the
    // watches those that arrive later.
    const auto showPrices = [this] {
        PackBuyBtnText->SetText(ViewModel()->PriceText.Get());
        ActualPriceText->SetText(ViewModel()->PriceText.Get());
        DisplayPriceText->SetText(ViewModel()->DisplayPriceText.Get());
    };
    showPrices();
    _price = model->PriceText.Watch(Weak(this, showPrices));
    _displayPrice = model->DisplayPriceText.Watch(Weak(this, showPrices));
    DiscountBuyBtn->Clicked.Add(this, [this] { ViewModel()->OnBuyBtnClicked(); });
    PackBuyBtn->Clicked.Add(this, [this] { ViewModel()->OnBuyBtnClicked(); });
    DiscountText->SetText(cc.Discount);
    UpdateUI();
    // Added last, when the model and labels that OnTick uses have been set up.
    if (game)
        game->AddGameTickAction(TickKey, Weak(this, [this](float time) { OnTick(time); }));
}

void ChicChoiceDetailView::OnDestroy()
{
    // The game may already be gone when the view is destroyed, so it is looked up again here.
    if (const auto game = GameController::Instance())
        game->RemoveGameTickAction(TickKey);
    _price = {};
    _displayPrice = {};
    UIView::OnDestroy();
}

void ChicChoiceDetailView::UpdateUI()
{
    const auto& cc = *ViewModel()->CC;
    const auto row = cc.UserChicChoice();
    // A purchased bundle counts as owned only if it cannot be bought again. With IsPurchased true
    // and RepeatPurchase false both buttons hide and the tick shows; with RepeatPurchase true a
    // button stays and the tick is hidden.
    const bool owned = row && row->IsPurchased && !cc.RepeatPurchase;
    // At most one buy button shows: the discount one if there is a second SKU whose price is
    // displayed for comparison, otherwise the pack one.
    PackBuyBtn->GetObject()->SetActive(!owned && cc.DisplaySku.empty());
    DiscountBuyBtn->GetObject()->SetActive(!owned && !cc.DisplaySku.empty());
    DiscountTextContainer->SetActive(!cc.Discount.empty());
    TickIcon->SetActive(owned);
}

void ChicChoiceDetailView::OnUpdateDealInfoElementList()
{
    const auto& list = ViewModel()->ChicChoiceDetailElementVMList;
    if (list.empty())
        return;
    // Cells from an earlier fill are destroyed before new ones are made, so contents are not
    // listed twice.
    for (const auto& cell : _cells)
        if (cell)
            Destroy(cell->GetObject());
    _cells.clear();
    for (int index = 0; index < static_cast<int>(list.size()); ++index) {
        const auto& element = list.at(index);
        const auto cell = Instantiate(ContentTemplate, ContentGrid->GetTransform());
        cell->SetName(fmt::format("Content{}", element->CCC->ChicChoiceContentId));
        cell->SetActive(true);
        const auto view = cell->GetComponent<ChicChoiceDetailElementView>();
        // Each cell gets the view's handler, not its own, so a press in one cell also closes a
        // bubble open in another.
        view->OnDragAction = Weak(this, [this] { OnDragAction(); });
        view->SetItemData(element, index);
        _cells.push_back(view);
    }
}

void ChicChoiceDetailView::OnDragAction()
{
    for (const auto& cell : _cells)
        if (cell)
            cell->DestroyBubble();
}

// The cell

void ChicChoiceDetailElementView::SetItemData(const Ptr<ChicChoiceDetailElementViewModel>& itemData, int)
{
    // A cell can be given data more than once. Only the first call finds _itemData empty and
    // subscribes; subscribing again would run OnPressBtn twice for one press.
    if (!_itemData)
        Btn->Clicked.Add(this, &ChicChoiceDetailElementView::OnPressBtn);
    _itemData = itemData;
    const auto& content = *_itemData->CCC;
    // A plain amount of 500 reads "500", while an item shows its category name.
    ProductName->SetText(IsPlainAmount(content) ? fmt::format("{}", content.Amount) : content.CategoryName());
    Extratext->SetText(content.ExtraText());
    ApplyBindings();
}

void ChicChoiceDetailElementView::ApplyBindings()
{
    // Names without a folder are the currencies' sprites; paths are pictures, fetched when they are not here.
    const std::string thumbnail = _itemData->CCC->Thumbnail();
    const bool isFile = thumbnail.find('/') != std::string::npos;
    // The loading mark turns until the thumbnail of the content shown now has arrived.
    Loading->SetActive(isFile);
    ItemSprite->GetObject()->SetActive(!isFile);
    // A content without a thumbnail has no slash in its name either, so it lands here and gets the
    // gift sprite.
    if (!isFile)
        ItemSprite->SetSpriteName(thumbnail.empty() ? "gift" : thumbnail);
    ItemIcon->GetObject()->SetActive(isFile);
    if (isFile)
        ShowEventPicture(ItemIcon, thumbnail, Weak(this, [this, thumbnail] {
                             // The cell may have been given other content while the picture was on
                             // its way; a late arrival for the old thumbnail leaves the mark
                             // turning.
                             if (_itemData && _itemData->CCC->Thumbnail() == thumbnail)
                                 Loading->SetActive(false);
                         }));
}

void ChicChoiceDetailElementView::OnPressBtn()
{
    // A second press on the same cell closes its bubble and opens nothing.
    if (ShowsBubble()) {
        DestroyBubble();
        return;
    }
    const auto& content = *_itemData->CCC;
    // Only boosters have a bubble; a press on other content ends here and leaves bubbles in other
    // cells open.
    if (content.RewardType() != SeasonPass::RewardType::Booster)
        return;
    if (OnDragAction)
        OnDragAction();
    // The bubble comes two frames after the press, once the others have gone.
    const auto game = GameController::Instance();
    // Runs after the press has returned, so it checks the data again and reads the name from the
    // content held at that moment.
    const auto show = Weak(this, [this] {
        if (!_itemData)
            return;
        // A bubble pressed for in the same two frames has come already: one shows at a time.
        if (OnDragAction)
            OnDragAction();
        // The copy goes under the icon's parent, beside the icon, and infoBubble itself remains as
        // the source for the next one.
        const auto copy = Instantiate(infoBubble->GetObject(), ItemIcon->GetTransform()->Parent());
        copy->SetName("InfoBubble");
        copy->SetActive(true);
        bubble = copy->GetComponent<SeasonPass::SimpleInfoBubble>();
        bubble->Setup(_itemData->CCC->DisplayName(), SeasonPass::SimpleInfoBubble::ArrowPos::Bot);
    });
    // Without a game there is nothing to count frames, so the bubble comes at once.
    if (game)
        game->DelayFrame(2, show);
    else
        show();
}

void ChicChoiceDetailElementView::DestroyBubble()
{
    // The field is emptied before the bubble is destroyed, so ShowsBubble is false from then on
    // and a repeated call does nothing.
    if (const auto shown = std::exchange(bubble, nullptr))
        shown->DestroySelf();
}

bool ChicChoiceDetailElementView::ShowsBubble() const
{
    return static_cast<bool>(bubble);
}

// The elapsed time is not needed: the text is worked out anew from the bundle on each tick.
void ChicChoiceDetailView::OnTick(float)
{
    if (const auto& cc = ViewModel()->CC)
        RemainTime->SetText(cc->TimeLeftText());
}

DESCRIBE(ChicChoiceDetailElementView)
{
    Base<Component>();
    FIELDS(ItemIcon, ItemSprite, ProductName, Extratext, Btn, infoBubble, Loading);
}

DESCRIBE(ChicChoiceDetailViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(ChicChoiceDetailView)
{
    Base<newframework::BaseView>();
    // Lists the widgets and objects the view works on; the cells, back buttons and price watches
    // are filled by the code above and are not described.
    FIELDS(CloseBtn, CloseBtn2, PackBuyBtn, DiscountBuyBtn, Name, RemainTime, ItemCountLabel, PackBuyBtnText,
           DisplayPriceText, ActualPriceText, DiscountText, Image, CurrencySprite, DiscountTextContainer, TickIcon,
           ContentGrid, ContentTemplate, ContentScroll);
}
