#include "features/orders/catalogue/ProductElementView.h"

#include <algorithm>

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "features/orders/ProductFacts.h"
#include "foundation/converters/Converters.h"
#include "foundation/time/GameTime.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/formats/Guid.h"
#include "runtime/reflection/Describe.h"

using Cell = ProductElementViewModel;
using State = Cell::ProductState;

ProductElementView::ProductElementView() : ID(NewGuid()) {}

void ProductElementView::OnDestroy()
{
    if (const auto game = GameController::Instance())
        game->RemoveGameTickAction(TickKey());
    BaseView<ProductElementViewModel>::OnDestroy();
}

void ProductElementView::Bind(BindingSet<Cell>& set)
{
    set.Click(ButtonSelect, &Cell::SelectAssetCommand);
    set.Click(ButtonUnlock, &Cell::UnlockWithGemsCommand);
    set.Click(ButtonVipUnlock, &Cell::ShowVipPanelCommand);
    set.Click(DiscountVideoButton, &Cell::PlayDiscountVideoCommand);
    set.Text(DiscountVideoButtonLabel, &Cell::DiscountVideoText);
    set.Call(this, &ProductElementView::OnUpdateShowDiscountVideoButtonChanged, &Cell::ShowDiscountVideoButton);
    set.Watch(this, &ProductElementView::OnUnlockChange, &Cell::Locked);
    set.Picture(TextureProductThumbnail, Announced{"Product", &Cell::Thumbnail});
    set.Picture(ImageCollection, Announced{"Product", &Cell::CollectionSpriteName});
    ImageCollection->DimensionsChanged().Add(this, &ProductElementView::OnImageCollectionChange);
    Well->DimensionsChanged().Add(this, &ProductElementView::OnImageCollectionChange);
    set.Watch(this, &ProductElementView::ShowProduct, &Cell::Product);
    set.Watch(this, &ProductElementView::OnIsSelectedChanged, &Cell::ShowUnlockWithGemsButton);
    set.Watch(this, &ProductElementView::OnIsSelectedChanged, &Cell::ShowVipUnlockButton);
    InfoButton->Clicked.Add(this, &ProductElementView::EnableInfo);
    InfoContainer->Clicked.Add(this, &ProductElementView::DisableInfo);
    set.Watch(this, &ProductElementView::OnUpdateDesignDiscountVideoChanged, &Cell::UpdateByDesignDiscountVideo);
    set.Watch(this, &ProductElementView::OnUpdateOrderDiscountVideoChanged, &Cell::UpdateByOrderDiscountVideo);
    set.Call(this, [this](bool isSelected) { GetComponent<Ui::Widget>()->SetOn(isSelected); }, &Cell::IsSelected);
    TimeLimitedLabel->SetText(UserDataService::TimeLimitedBadgeText());
    DesignTimeLimitedLabel->SetText(UserDataService::TimeLimitedBadgeText());
    InfoContainer->GetObject()->SetActive(false);
    InfoButton->GetObject()->SetActive(false);
}

void ProductElementView::ShowProduct()
{
    const Cell& cell = *ViewModel();
    const bool isHidden = cell.State == State::Hidden;
    NameLabel->SetText(cell.CheatInfo.empty() ? cell.Product->Name : cell.CheatInfo);
    // The order time is shown once the product can be ordered; the design popup tells it before.
    LabelTimeOnRack->SetText(cell.State == State::Designed ? Converters::TimerText.Convert(cell.OrderTime, 2).ToString()
                                                           : "");
    ImageTimeIcon->GetObject()->SetActive(!LabelTimeOnRack->Text().empty());
    Well->SetColor(isHidden ? Ui::Theme::ColorOf("mist") : ProductFacts::Backdrop(*cell.Product.Get()));
    TextureProductThumbnail->GetObject()->SetActive(!isHidden);
    ImageCollection->GetObject()->SetActive(!cell.CollectionSpriteName.empty());
    OnImageCollectionChange();
    ImageQuestion->GetObject()->SetActive(isHidden);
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
    // A hidden product on its way shows the question mark with the download's sign, and no lock.
    ImageLock->SetActive(cell.State == State::Locked || (cell.State == State::Hidden && !cell.IsDownloading));
    LabelLockMessage->SetText(cell.LockMessage);
    LabelUnlockCostGems->SetText(std::to_string(cell.UnlockWithGemsCost));
    LabelUnlockCostGems->SetColor(Color::White);
    OnUpdateDesignDiscountVideoChanged();
    if (cell.UpdateByOrderDiscountVideo)
        OnUpdateOrderDiscountVideoChanged();
}

void ProductElementView::OnUpdateDesignDiscountVideoChanged()
{
    // A price cut by a video turns mint on the price's white.
    const Cell& cell = *ViewModel();
    LabelCost->SetColor(cell.UpdateByDesignDiscountVideo ? Ui::Theme::ColorOf("mint") : Color::White);
    if (cell.UpdateByDesignDiscountVideo)
        LabelCost->SetText(std::to_string(cell.DiscountVideoNewCost));
}

void ProductElementView::OnUpdateOrderDiscountVideoChanged()
{
    // An early unlock cut by a video: the cut price is bound to the gem button, which turns mint with the price.
    // The price label, out of sight on a locked card, carries the cut too, and both lose it when the cut goes. Its
    // plain colour is the one of a designed product's price.
    const Cell& cell = *ViewModel();
    Log::Info("OnUpdateDiscountVideoChanged : {}", cell.DiscountVideoNewCost);
    const bool isCut = cell.UpdateByOrderDiscountVideo;
    const Color cutColor = Ui::Theme::ColorOf("mint");
    LabelCost->SetColor(isCut ? cutColor : Color::White);
    LabelCost->SetText(std::to_string(isCut ? cell.DiscountVideoNewCost : cell.OrderCost));
    LabelUnlockCostGems->SetColor(isCut ? cutColor : Color::White);
}

void ProductElementView::ShowBadges(const Cell& cell)
{
    NewItemGroup->SetActive(cell.IsNewItem);
    DesignNewItemGroup->SetActive(cell.IsDesignNewItem);
    OnUnlockChange();
    TimeLimitedGroup->SetActive(cell.IsTimeLimited);
    DesignTimeLimitedGroup->SetActive(cell.IsDesignTimeLimited);
    OnTimeLimitedChange();
    BoutiqueGroup->SetActive(!cell.UniqueboutiqueName.empty());
    LabelUniqueBoutiqueName->SetText(cell.UniqueboutiqueName);
    OnQuestEventLimitedChanged();
}

void ProductElementView::OnQuestEventLimitedChanged()
{
    const bool isLimited = ViewModel()->IsQuestEventLimited;
    QuestEventLimitedGroup->SetActive(isLimited);
    const auto game = GameController::Instance();
    if (!game)
        return;
    if (!isLimited) {
        game->RemoveGameTickAction(TickKey());
        return;
    }
    game->AddGameTickAction(TickKey(), Weak(this, &ProductElementView::OnGameTicks));
    OnGameTicks(Vessa::GameTime::Time());
}

void ProductElementView::OnUnlockChange()
{
    // On a locked product the badge steps back with the rest of the card.
    NewItemGroup->GetComponent<Ui::Widget>()->SetColor(Ui::Theme::ColorOf(ViewModel()->Locked ? "mute" : "rose"));
}

void ProductElementView::OnUpdateShowDiscountVideoButtonChanged()
{
    // The video's offer takes the unlock button's place at the foot of the card, and the button rises above it. Both
    // places are the button's position in the card, whose origin is its middle.
    const bool isOffered = ViewModel()->ShowDiscountVideoButton;
    DiscountVideoButton->GetObject()->SetActive(isOffered);
    if (UnlockRoom->IsActiveSelf() != isOffered)
        UnlockRoom->SetActive(isOffered);
    PlaceInfoButton();
    const Vector2 place{0, isOffered ? UnlockAboveVideoY : UnlockY};
    if (Ui::RectTransform& area = ButtonUnlock->Area(); area.Rules().Nudge != place)
        area.EditRules().Nudge = place;
}

void ProductElementView::OnTimeLimitedChange()
{
    const Cell& cell = *ViewModel();
    if (cell.IsTimeLimited || cell.IsDesignTimeLimited)
        TimeLimitedLabel->GetObject()->SetActive(cell.State == State::NotDesigned || cell.State == State::Locked);
}

void ProductElementView::OnIsSelectedChanged()
{
    const Cell& cell = *ViewModel();
    ButtonUnlock->GetObject()->SetActive(cell.ShowUnlockWithGemsButton);
    ButtonVipUnlock->GetObject()->SetActive(cell.ShowVipUnlockButton);
    InfoButton->GetObject()->SetActive(false);
    if (!cell.ShowUnlockWithGemsButton && !cell.ShowVipUnlockButton) {
        InfoContainer->GetObject()->SetActive(false);
        return;
    }
    // The tags are open to every player here.
    InfoButton->GetObject()->SetActive(cell.State == State::Locked);
}

void ProductElementView::EnableInfo()
{
    if (IsUpdatedInfo)
        InfoContainer->GetObject()->SetActive(true);
    OnUpdateInfoChanged();
}

void ProductElementView::DisableInfo()
{
    InfoContainer->GetObject()->SetActive(false);
}

void ProductElementView::OnUpdateInfoChanged()
{
    InfoText->SetText("");
    InfoName->SetText("");
    if (const auto& product = ViewModel()->Product.Get()) {
        InfoName->SetText(product->Name);
        if (const auto tags = ProductFacts::InfoTags(*product)) {
            InfoText->SetText(ProductFacts::TagText(*tags));
        } else {
            Log::Warning("Item null");
            InfoButton->GetObject()->SetActive(false);
            InfoContainer->GetObject()->SetActive(false);
        }
    } else {
        Log::Warning("Product  is null");
    }
    IsUpdatedInfo = true;
}

void ProductElementView::OnGameTicks(float gameTime)
{
    const DateTime now = GameController::Instance()->StartGameTimeInUTC().AddSeconds(
        gameTime + Vessa::GameTime::TotalPausedGameTimeWithinSession());
    const TimeSpan left = ViewModel()->QuestEventEndTime - now;
    if (left.TotalSeconds() <= 0) {
        QuestEventTimer->SetText("Expiring soon!");
        return;
    }
    if (!QuestEventLimitedGroup->IsActiveSelf())
        QuestEventLimitedGroup->SetActive(true);
    // In its last second no unit is whole: the badge is blank until the time is out.
    QuestEventTimer->SetText(QuestEventTimerText(left));
}

std::string ProductElementView::QuestEventTimerText(TimeSpan left)
{
    const auto part = [](int amount, char unit, bool shown) {
        return shown && amount >= 1 ? std::to_string(amount) + unit : std::string();
    };
    // Minutes only below a day, seconds only below an hour: a day and seven seconds read "1d7s".
    return part(left.Days(), 'd', true) + part(left.Hours(), 'h', true) + part(left.Minutes(), 'm', left.Days() == 0) +
           part(left.Seconds(), 's', left.Hours() == 0);
}

float ProductElementView::CollectionImageHeight(float width)
{
    constexpr float FullHeight = 70, FullWidth = 140;
    if (width <= FullWidth)
        return FullHeight;
    return std::max(0.0f, FullHeight - static_cast<float>(Truncate((width / FullWidth - 1) * FullHeight)));
}

void ProductElementView::OnImageCollectionChange()
{
    const Handle<Texture> picture = ImageCollection->MainTexture();
    if (ViewModel()->CollectionSpriteName.empty() || !picture) {
        MakeRoomForCollection(0);
        return;
    }
    Ui::RectTransform& area = ImageCollection->Area();
    area.SetAspect(Ui::AspectSource::Free, 1);
    ImageCollection->MakePixelPerfect();
    const float width = area.Width();
    area.SetAspect(Ui::AspectSource::ByHeight, width / static_cast<float>(picture->Height()));
    // Within the well: one that gives up room to the risen unlock button is shorter than the badge's own height.
    const float margin = std::abs(area.GetAnchor(Ui::Side::Right).Absolute);
    const float height = std::min(CollectionImageHeight(width), std::max(0.0f, Well->Area().Height() - 2 * margin));
    area.SetHeight(height);
    const float shape = static_cast<float>(picture->Width()) / static_cast<float>(picture->Height());
    MakeRoomForCollection(ImageCollection->GetObject()->IsActiveSelf() ? height * shape : 0);
}

void ProductElementView::MakeRoomForCollection(float badgeWidth)
{
    // The badge stands in the well's top right corner, where a garment's shoulders, sleeves or wide hems reach: the
    // picture moves left by half the badge and its margin, so the garment is centred in the room the badge leaves.
    const float margin = badgeWidth > 0 ? std::abs(ImageCollection->Area().GetAnchor(Ui::Side::Right).Absolute) : 0;
    Ui::RectTransform& area = TextureProductThumbnail->Area();
    _collectionRoom = badgeWidth + margin;
    if (const float shift = -_collectionRoom / 2; area.Rules().Nudge.X != shift)
        area.EditRules().Nudge.X = shift;
    // The badges in the other corner end short of it: a long word, such as the time-limited one, is written smaller
    // inside its badge rather than run under the brand's picture.
    Ui::RectTransform& badges = *Ui::RectTransform::Of(*BadgeColumn);
    if (!_badgesOffset)
        _badgesOffset = badges.GetAnchor(Ui::Side::Right).Absolute;
    if (const float offset = *_badgesOffset - _collectionRoom; badges.GetAnchor(Ui::Side::Right).Absolute != offset)
        badges.SetAnchorOffset(Ui::Side::Right, offset);
    PlaceInfoButton();
}

void ProductElementView::PlaceInfoButton()
{
    // The button stands in the well's lower right corner, under the brand's picture; a well that gives up room to the
    // risen unlock button is too short for both, one over the other.
    Ui::RectTransform& area = InfoButton->Area();
    if (!_infoOffset)
        _infoOffset = area.GetAnchor(Ui::Side::Right).Absolute;
    // A far edge's offset counts outwards: further in is lower.
    const float offset = *_infoOffset - (UnlockRoom->IsActiveSelf() ? _collectionRoom : 0);
    if (area.GetAnchor(Ui::Side::Right).Absolute != offset)
        area.SetAnchorOffset(Ui::Side::Right, offset);
}

DESCRIBE(ProductElementView)
{
    Base<BaseView<ProductElementViewModel>>();
    FIELDS(ButtonSelect, ButtonUnlock, ButtonVipUnlock, DiscountVideoButton, TextureProductThumbnail, ImageCollection,
           Well, ImageQuestion, ImageCostBg, ImageCostCurrency);
    FIELDS(NameLabel, LabelTimeOnRack, LabelCost, LabelLockMessage, LabelUnlockCostGems, LabelUniqueBoutiqueName,
           TimeLimitedLabel, DesignTimeLimitedLabel, QuestEventTimer, InfoName, InfoText, DiscountVideoButtonLabel);
    FIELDS(ImageTimeIcon, ImageDesignHeader, ImageLock, DownloadingContainer, NewItemGroup, TimeLimitedGroup,
           QuestEventLimitedGroup, BoutiqueGroup, InfoButton, InfoContainer, DesignNewItemGroup, DesignTimeLimitedGroup,
           UnlockRoom, BadgeColumn);
    METHODS(EnableInfo, DisableInfo);
}
