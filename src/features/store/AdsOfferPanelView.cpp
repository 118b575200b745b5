/*
 * Connects the offer panel's widgets to the properties and commands of its view model. Texts, the
 * reward picture and the two buttons are bound directly. The icon, the amount's visibility and the
 * amount's colours need more than a copy, so each goes through a method here that receives the
 * property's value. The view keeps no state of its own besides its widgets.
 */
#include "features/store/AdsOfferPanelViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseViewController.h"

/// The offer's picture, its reward and the button that plays its video.
class AdsOfferPanelView : public BaseViewController<AdsOfferPanelViewModel>, public IBnxModalVantorView {
public:
    using Panel = AdsOfferPanelViewModel;

    Handle<Ui::Picture> Reward;
    Handle<Ui::Label> RewardTitle, Description, RewardAmount;
    Handle<Ui::Sprite> RewardIcon, Shadow;
    Handle<Ui::Button> VideoAdsButton, CloseButton;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Text(RewardTitle, &Panel::RewardName);
        // RewardAmount is bound twice: here for the text, and below through ShowAmount, which
        // decides whether that text is seen at all.
        set.Format(RewardAmount, "{0}", &Panel::RewardAmount);
        set.Text(Description, &Panel::Description);
        set.Picture(Reward, &Panel::RewardTexture);
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Click(VideoAdsButton, &Panel::ShowVideoAdsCommand);
        set.Call(this, &AdsOfferPanelView::ShowIcon, &Panel::IconSpriteName);
        set.Call(this, &AdsOfferPanelView::ShowAmount, &Panel::RewardAmount);
        set.Call(this, &AdsOfferPanelView::OnTypeChange, &Panel::Type);
    }

    void ShowIcon(const std::string& sprite)
    {
        // The shadow follows the icon. An empty name, which the view model gives for offers of no
        // currency, hides both and leaves the previous sprite name in place, where nobody sees it.
        for (const auto& icon : {RewardIcon, Shadow})
            icon->GetObject()->SetActive(!sprite.empty());
        if (!sprite.empty())
            RewardIcon->SetSpriteName(sprite);
    }

    /// With its row, which holds the currency's icon too.
    void ShowAmount(int amount)
    {
        // Zero and negative amounts hide the label and its parent; any amount from 1 up shows
        // both.
        RewardAmount->GetObject()->SetActive(amount > 0);
        RewardAmount->GetTransform()->Parent()->GetObject()->SetActive(amount > 0);
    }

    /// Each currency's amount in its own colours, lighter above than below.
    void OnTypeChange(Panel::OfferType type)
    {
        using enum Panel::OfferType;
        // Types other than these three change nothing, so the label keeps the gradient it already
        // has.
        if (type == Gems)
            RewardAmount->SetGradient({1, 129 / 255.0f, 200 / 255.0f, 1}, {1, 26 / 255.0f, 0.4437086f, 1});
        else if (type == Tickets)
            RewardAmount->SetGradient({1, 234 / 255.0f, 0, 1}, {248 / 255.0f, 152 / 255.0f, 0, 1});
        else if (type == Cash)
            RewardAmount->SetGradient({0, 192 / 255.0f, 38 / 255.0f, 1}, {0, 146 / 255.0f, 67 / 255.0f, 1});
    }
};

DESCRIBE(AdsOfferPanelView)
{
    Base<BaseViewController<AdsOfferPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/AdsOfferPanelView"));
    FIELDS(Reward, RewardTitle, Description, RewardAmount, RewardIcon, Shadow, VideoAdsButton, CloseButton);
}
