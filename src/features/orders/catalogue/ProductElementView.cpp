#include "features/orders/catalogue/ProductElementView.h"

#include <algorithm>

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/ProductFacts.h"
#include "foundation/converters/Converters.h"
#include "foundation/converters/DurationText.h"
#include "foundation/time/GameTime.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

using Cell = ProductElementViewModel;
using State = Cell::ProductState;

void ProductElementView::Bind(BindingSet<Cell>& set)
{
    set.Click(ButtonSelect, &Cell::SelectAssetCommand);
    set.Click(ButtonUnlock, &Cell::UnlockWithGemsCommand);
    set.Click(ButtonVipUnlock, &Cell::ShowVipPanelCommand);
    set.Click(DiscountVideoButton, &Cell::PlayDiscountVideoCommand);
    set.Text(DiscountVideoButtonLabel, &Cell::DiscountVideoText);
    set.Active(DiscountVideoButton, &Cell::DiscountVideoText).WithConversion(Converters::NotEqualTo, "");
    set.Picture(TextureProductThumbnail, Announced{"Product", &Cell::Thumbnail});
    set.Watch(this, &ProductElementView::ShowProduct, &Cell::Product);
    set.Watch(this, &ProductElementView::ShowUnlockButtons, &Cell::ShowUnlockWithGemsButton);
    set.Watch(this, &ProductElementView::OnUpdateDesignDiscountVideoChanged, &Cell::UpdateByDesignDiscountVideo);
    set.Watch(this, &ProductElementView::OnUpdateOrderDiscountVideoChanged, &Cell::UpdateByOrderDiscountVideo);
    set.Call(this, [this](bool isSelected) { GetComponent<Ui::Widget>()->SetOn(isSelected); }, &Cell::IsSelected);
    TimeLimitedLabel->SetText(UserDataService::TimeLimitedLabel());
}

void ProductElementView::ShowProduct()
{
    const Cell& cell = *ViewModel();
    const bool isHidden = cell.State == State::Hidden;
    NameLabel->SetText(cell.CheatInfo.empty() ? cell.Product->Name : cell.CheatInfo);
    LabelTimeOnRack->SetText(isHidden ? "" : DurationText(cell.OrderTime));
    Well->SetColor(isHidden ? Ui::Theme::ColorOf("mist") : ProductFacts::Backdrop(*cell.Product.Get()));
    TextureProductThumbnail->GetObject()->SetActive(!isHidden);
    CollectionLabel->SetText(cell.CollectionName);
    CollectionTag->SetActive(!isHidden && !cell.CollectionName.empty());
    ImageQuestion->GetObject()->SetActive(isHidden && !cell.IsDownloading);
    DownloadingContainer->SetActive(cell.IsDownloading);
    ShowPrice(cell);
    ShowBadges(cell);
}

void ProductElementView::ShowPrice(const Cell& cell)
{
    const bool isToDesign = cell.State == State::NotDesigned;
    const bool isOnOffer = isToDesign || cell.State == State::Designed;
    ImageCostBg->GetObject()->SetActive(isOnOffer);
    ImageCostBg->SetColor(Ui::Theme::ColorOf(isToDesign ? "lilac" : cell.CostCurrency == "gem" ? "teal" : "rose"));
    ImageDesignHeader->SetActive(isToDesign);
    ImageCostCurrency->SetSpriteName(cell.CostCurrency);
    LabelCost->SetText(std::to_string(cell.OrderCost));
    ImageLock->SetActive(!isOnOffer);
    LabelLockMessage->SetText(cell.IsDownloading ? "Downloading" : cell.LockMessage);
    LabelUnlockCostGems->SetText(std::to_string(cell.UnlockWithGemsCost));
    OnUpdateDesignDiscountVideoChanged();
}

void ProductElementView::OnUpdateDesignDiscountVideoChanged()
{
    // A price cut by a video stands out in the colour of what is done.
    const Cell& cell = *ViewModel();
    if (!cell.UpdateByDesignDiscountVideo)
        return;
    LabelCost->SetText(std::to_string(cell.DiscountVideoNewCost));
    ImageCostBg->SetColor(Ui::Theme::ColorOf("teal"));
}

void ProductElementView::OnUpdateOrderDiscountVideoChanged()
{
    // The gem button that unlocks the product already wears that colour; it shows the cut price.
    const Cell& cell = *ViewModel();
    if (!cell.UpdateByOrderDiscountVideo)
        return;
    Log::Info("OnUpdateDiscountVideoChanged : {}", cell.DiscountVideoNewCost);
    LabelUnlockCostGems->SetText(std::to_string(cell.DiscountVideoNewCost));
}

void ProductElementView::ShowBadges(const Cell& cell)
{
    NewItemGroup->SetActive(cell.IsNewItem);
    OnUnlockChange();
    TimeLimitedGroup->SetActive(cell.IsTimeLimited);
    BoutiqueGroup->SetActive(!cell.UniqueboutiqueName.empty());
    LabelUniqueBoutiqueName->SetText(cell.UniqueboutiqueName);
    QuestEventLimitedGroup->SetActive(cell.IsQuestEventLimited);
    CancelCall(_countdown);
    if (cell.IsQuestEventLimited) {
        ShowEventTime();
        _countdown = CallRepeating(1, 1, [this] { ShowEventTime(); });
    }
}

void ProductElementView::OnUnlockChange()
{
    // On a locked product the badge steps back with the rest of the card.
    NewItemGroup->GetComponent<Ui::Widget>()->SetColor(
        Ui::Theme::ColorOf(ViewModel()->State == State::Locked ? "mute" : "rose"));
}

void ProductElementView::ShowUnlockButtons()
{
    const Cell& cell = *ViewModel();
    const bool isOffered = cell.ShowUnlockWithGemsButton || cell.ShowVipUnlockButton;
    ButtonUnlock->GetObject()->SetActive(cell.ShowUnlockWithGemsButton);
    ButtonVipUnlock->GetObject()->SetActive(cell.ShowVipUnlockButton);
    InfoText->SetText(isOffered ? ProductFacts::TagText(*cell.Product.Get()) : "");
    InfoContainer->SetActive(!InfoText->Text().empty());
}

void ProductElementView::ShowEventTime()
{
    using Vessa::GameTime;
    const DateTime now = GameController::Instance()->StartGameTimeInUTC().AddSeconds(
        GameTime::Time() + GameTime::TotalPausedGameTimeWithinSession());
    const double secondsLeft = (ViewModel()->QuestEventEndTime - now).TotalSeconds();
    QuestEventTimer->SetText(secondsLeft < 1 ? "Expiring soon!" : DurationText(secondsLeft, 2));
}

DESCRIBE(ProductElementView)
{
    Base<BaseView<ProductElementViewModel>>();
    FIELDS(ButtonSelect, ButtonUnlock, ButtonVipUnlock, DiscountVideoButton, TextureProductThumbnail, Well,
           ImageQuestion, ImageCostBg, ImageCostCurrency);
    FIELDS(NameLabel, LabelTimeOnRack, LabelCost, LabelLockMessage, LabelUnlockCostGems, LabelUniqueBoutiqueName,
           TimeLimitedLabel, QuestEventTimer, InfoText, DiscountVideoButtonLabel, CollectionLabel);
    FIELDS(ImageDesignHeader, ImageLock, DownloadingContainer, NewItemGroup, TimeLimitedGroup, QuestEventLimitedGroup,
           BoutiqueGroup, InfoContainer, CollectionTag);
}
