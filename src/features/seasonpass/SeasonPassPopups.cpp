/*
 * Drives the season's popups: what a claim gave, the sale of the golden ticket, how to play, the
 * greeting of a new season and a new level. Each wires its buttons in FinishInit; some are handed
 * their data through Setup or a setter, others read it from the controller. The sale and the
 * greeting finish in callbacks that may run much later, so these capture plain values and look up
 * services and popups again rather than lean on the popup that began them.
 */
#include "features/seasonpass/SeasonPassPopups.h"

#include "bundles/AtlasManager.h"
#include "controller/GameController.h"
#include "device/Store.h"
#include "features/seasonpass/RewardData.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassService.h"
#include "features/seasonpass/SeasonRewardItem.h"
#include "features/settings/AlertView.h"
#include "features/settings/CustomerService.h"
#include "features/store/QoxaIapService.h"
#include "foundation/sound/SoundService.h"
#include "kits/canvas/HSVController.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Theme.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/light/UIViewController.h"

#include <fmt/format.h>

namespace SeasonPass {

namespace {

void PlaySound(const std::string& name)
{
    // Silent when there is no game or it has no sound service, so callers need not check.
    if (const auto game = GameController::Instance(); game && game->SoundService)
        game->SoundService->PlaySoundEffect(name);
}

}

// What a claim gave

void SeasonPassClaimRewardUI::FinishInit()
{
    UIView::FinishInit();
    ExitButton->Clicked.Add(this, [this] { OnExitPressed(); });
    BackButtons = {ExitButton};
}

void SeasonPassClaimRewardUI::Setup(const Ptr<SeasonRewardData>& reward)
{
    _rewardData = reward;
    // A single item is told by its name, several by their number alone: an amount of 1 shows the
    // display name, 50 shows "50".
    RewardText->SetText(reward->rewardAmount == 1 ? reward->DisplayName() : std::to_string(reward->rewardAmount));
    _thumbnailBind.TargetAtlas = AtlasManager::Instance()->CurrencyAtlas;
    _thumbnailBind.OnValueChanged(RewardIcon, Value::From(reward->Thumbnail()));
    const std::string bonus = reward->BonusText();
    // The label's object is switched both ways, so a reward without a bonus leaves no empty label
    // and one with a bonus brings it back.
    BonusText->GetObject()->SetActive(!bonus.empty());
    BonusText->SetText(bonus);
}

void SeasonPassClaimRewardUI::OnExitPressed()
{
    newframework::UIViewController::Instance()->CloseView(ViewModel());
}

// The golden ticket

void SeasonPassBuyGoldUI::FinishInit()
{
    UIView::FinishInit();
    BuyButton->Clicked.Add(this, [this] { OnPressBuy(); });
    ExitButton->Clicked.Add(this, [this] { OnPressExit(); });
    BackButtons = {ExitButton};
    RewardTemplate->GetObject()->SetActive(false);
}

void SeasonPassBuyGoldUI::Setup(const Ptr<SeasonPassData>& season)
{
    _seasonPassData = season;
    // The season's own price stands until the store answers, and stays when there is no store or
    // it does not list the product.
    PriceCaption->SetText(season->seasonData->price);
    const auto& theme = *season->seasonData;
    // Added before UpdateColor below, so that a change of colour raised there already reaches the
    // title.
    HSVController->OnTextDarkColorChanged.Add(this, [this](Color color) { TitleLabel->SetColor(color); });
    // A colour that does not parse falls back to the theme's, and the dark text colour to the one
    // the title has now.
    HSVController->SelectColor = Color::TryParse(theme.ThemeColorHSVHex).value_or(Ui::Theme::ColorOf("rose-pale"));
    HSVController->DarkColor = theme.ThemeColorDark();
    HSVController->TextDarkColor = Color::TryParse(theme.TextColorDarkHex).value_or(TitleLabel->GetColor());
    HSVController->UpdateColor(true);
    const std::string sku = GetSku();
    if (const auto store = Korrin::Services::QoxaIapService::Instance()) {
        // The store's own price, in the player's currency, once it knows the product.
        store->FetchAdditionProduct(sku, Weak(this, [this, sku] {
                                        // The answer may come after the popup has closed; Weak
                                        // then drops it, and the store is looked up anew rather
                                        // than kept by the callback.
                                        const auto store = Korrin::Services::QoxaIapService::Instance();
                                        for (const auto& product : store->GetIAPProductList())
                                            if (product.Id == sku)
                                                PriceCaption->SetText(product.Price);
                                    }));
    }
    int shown = 0;
    for (const auto& reward : season->premiumRewards) {
        // Compares by order in the enum: Ticket and the types before it are left out of the
        // preview, so a type's place in RewardType decides whether it can show here.
        if (reward->rewardType <= RewardType::Ticket)
            continue;
        const auto cell = Instantiate(RewardTemplate->GetObject(), PremiumRewardContent->GetTransform());
        cell->SetName(fmt::format("Preview{}", ++shown));
        cell->GetComponent<SeasonRewardItem>()->Setup(reward, {});
        // Tested after a cell is added, and only rewards that passed the filter count. With 3, the
        // loop ends at the third cell, however many rewards were skipped on the way.
        if (shown >= RewardDisplayCount)
            break;
    }
}

std::string SeasonPassBuyGoldUI::GetSku() const
{
    return _seasonPassData->seasonData->SKU;
}

float SeasonPassBuyGoldUI::GetPrice() const
{
    // Works on a copy, so the caption's text keeps its sign: "$4.99" becomes "4.99" and reads as
    // 4.99. Text that still does not parse is logged and reported as 0, which affects the reports
    // but not what the store charges.
    std::string price = _seasonPassData->seasonData->price;
    std::erase(price, '$');
    if (const auto dollars = TryParseFloat(price))
        return *dollars;
    Log::Warning("Please check seasonpassdata.price");
    return 0;
}

void SeasonPassBuyGoldUI::OnPressBuy()
{
    const auto store = Korrin::Services::QoxaIapService::Instance();
    if (!_seasonPassData || !store)
        return;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("SeasonPass_Purchase_Press");
    // Read now and captured by value, because the success callback must not touch this popup,
    // which may be gone by then.
    const float price = GetPrice();
    // The pass is the player's whatever becomes of this popup meanwhile.
    store->Purchase(
        GetSku(), fmt::format("season_pass_{}", _seasonPassData->seasonData->seasonID),
        [price](const StoreProduct& product) {
            PlaySound("UnlockSomething");
            Vessa::CustomerService::CustomerService::SetHasUserPay();
            // Goes through the controller, which stores the pass at once, and comes before the
            // alert that tells the player of it.
            SeasonPassController::Instance()->SetSeasonAsPremium(true);
            Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("SeasonPass_Purchase_Success");
            AlertView::Show(AlertFactory::CreatePurchaseSuccessAlert("Golden Ticket rewards unlocked!"));
            // Asks for whichever sale popup is open now; when the player has closed it already,
            // there is nothing left to close.
            if (const auto popup = newframework::UIViewController::Instance()->GetView<SeasonPassBuyGoldUI>())
                popup->OnPressExit();
            LogIAPStats(product, price, "season_pass");
        },
        [](const std::optional<StoreProduct>&, PurchaseFailure reason) {
            Log::Info("purchase callback-{}", EnumName(reason));
            Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("SeasonPass_Purchase_Fail");
            // The sale popup stays open after a failure, so the player can try again from it.
            AlertView::Show(AlertFactory::CreatePurchaseFailedAlert(reason));
        },
        "the Premium Pass");
}

void SeasonPassBuyGoldUI::OnPressExit()
{
    newframework::UIViewController::Instance()->CloseView(ViewModel());
}

// How to play

void SeasonPassHowToPlayUI::FinishInit()
{
    UIView::FinishInit();
    CloseButton->Clicked.Add(this, [this] { ButtonOnPress(); });
    BackButtons = {CloseButton};
    _background.OnValueChanged(BG, Value::From(SeasonPassController::Instance()->SeasonBG()));
}

void SeasonPassHowToPlayUI::ButtonOnPress()
{
    newframework::UIViewController::Instance()->CloseView(ViewModel());
}

void SeasonPassHowToPlayUI::OnDestroy()
{
    // Lets go of the picture bound in FinishInit, before the base class tears the view down.
    _background.OnUnRegister(BG);
    UIView::OnDestroy();
}

// A new level

bool SeasonNewUI::Welcome(std::function<void()> then)
{
    const auto season = SeasonPassController::Instance();
    const auto record = season && season->IsInitialzed ? season->Record() : nullptr;
    // The record is tested first because the later conditions read it. A season that is over is
    // refused without being marked.
    if (!record || record->isSeasonWelcomed || !season->seasonPassData || season->IsSeasonOver())
        return false;
    // Marked before it shows, so that a welcome is never shown twice, even when the game stops meanwhile.
    record->isSeasonWelcomed = true;
    season->SeasonPassService->Save();
    // The name is copied into the callback, so the title does not depend on the season's data
    // still being there when the popup has loaded.
    newframework::UIViewController::Instance()->LoadView<SeasonNewUI, SeasonNewUIViewModel>(
        [name = season->seasonPassData->seasonData->seasonName,
         then = std::move(then)](const Handle<SeasonNewUI>& popup, const Ptr<SeasonNewUIViewModel>& model) {
            popup->SetSeasonTitle(name);
            popup->SetButtonOnPress([model, then] {
                // Closed before `then` runs, so that whatever it opens does not find the greeting
                // still in the way.
                newframework::UIViewController::Instance()->CloseView(model);
                if (then)
                    then();
            });
        });
    return true;
}

void SeasonNewUI::FinishInit()
{
    UIView::FinishInit();
    // No BackButtons are listed here, unlike in the other popups; this button is what carries the
    // player on to `then`.
    Button->Clicked.Add(this, [this] { OnPressButton(); });
}

void SeasonNewUI::SetSeasonTitle(const std::string& title)
{
    SeasonTitle->SetText(title);
}

void SeasonNewUI::SetButtonOnPress(std::function<void()> onPress)
{
    _onPressButton = std::move(onPress);
}

void SeasonNewUI::OnPressButton()
{
    Log::Info("goback?");
    // The callback is moved out before it is called. A second press finds nothing to run, and the
    // function stays alive in the local variable even while it closes the popup that held it.
    if (const auto onPress = std::exchange(_onPressButton, {}))
        onPress();
}

void SeasonPassNewTierUI::FinishInit()
{
    UIView::FinishInit();
    CloseButton->Clicked.Add(this, [this] { DoClose(); });
    BackButtons = {CloseButton};
    // Called without an argument, so the level comes from the player's own points; it is read
    // once, as the popup opens.
    LevelCaption->SetText(std::to_string(SeasonPassController::Instance()->GetSeasonPassLevel()));
    PlaySound();
}

void SeasonPassNewTierUI::PlaySound()
{
    // The qualified name reaches the helper above. The bare name would find this member function,
    // which takes no argument.
    SeasonPass::PlaySound("LevelUp");
}

void SeasonPassNewTierUI::DoClose()
{
    newframework::UIViewController::Instance()->CloseView(ViewModel());
}

}

DESCRIBE(SeasonPass::SeasonPassClaimRewardUIViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(SeasonPass::SeasonPassClaimRewardUI)
{
    Base<newframework::BaseView>();
    FIELDS(RewardIcon, RewardText, BonusText, ExitButton);
}

DESCRIBE(SeasonPass::SeasonPassBuyGoldUIViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(SeasonPass::SeasonPassBuyGoldUI)
{
    Base<newframework::BaseView>();
    FIELDS(PriceCaption, TitleLabel, BuyButton, ExitButton, PremiumRewardContent, RewardTemplate, RewardDisplayCount,
           HSVController);
}

DESCRIBE(SeasonPass::SeasonPassHowToPlayUIViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(SeasonPass::SeasonPassHowToPlayUI)
{
    Base<newframework::BaseView>();
    FIELDS(BG, CloseButton);
}

DESCRIBE(SeasonPass::SeasonNewUIViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(SeasonPass::SeasonNewUI)
{
    Base<newframework::BaseView>();
    FIELDS(SeasonTitle, Button);
}

DESCRIBE(SeasonPass::SeasonPassNewTierUIViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(SeasonPass::SeasonPassNewTierUI)
{
    Base<newframework::BaseView>();
    FIELDS(LevelCaption, CloseButton);
}
