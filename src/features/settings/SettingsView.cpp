/*
 * Ties the widgets of the settings screen, and of the cells that show style groups, to their view
 * models. Each Bind pairs widgets with model members: a tap runs a command, while a property
 * drives a label, a switch or the visibility of a panel. The screen keeps no setting itself, so
 * what it shows comes from SettingsViewModel. Each widget appears in three places that must be
 * kept in step: its handle, its use in Bind, and its entry in the FIELDS lists at the end.
 */
#include "features/settings/SettingsViewModel.h"
#include "features/settings/StyleGroupElementViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseNetworkViewController.h"

class SettingsView : public BaseNetworkViewController<SettingsViewModel>, public IBnxModalVantorView {
public:
    using Settings = SettingsViewModel;

    // Some handles are spelled differently from the property they show, such as
    // MysteryBoxNoticationToggle and MysteryBoxNotification. The pairing therefore rests on the
    // table in Bind, not on matching names.
    Handle<Ui::Toggle> MusicToggle, SoundToggle, ConfirmGemToggle, ConfirmCoinToggle, EnableVideoAd,
        ConfirmGemSlotPurchaseToggle, ConfirmQuickSellToggle, ConfirmGemLookPurchaseToggle, ConfirmOrderUnlockToggle,
        ConfirmExpandToggle, NoFurnitureToSellNotificationToggle, RemoveFurnitureWithStockToggle,
        MysteryBoxNoticationToggle, FirstStockNoticationToggle, AllStockNoticationToggle,
        ChallengeResultNoticationToggle, ChallengeStartNoticationToggle;
    Handle<Ui::Button> CloseButton, FAQButton, PrivacyButton, EmailUsButton, GooglePlayButton, BackupHintsButton,
        AdvancedButton, StyleGroupsButton, AdvancedBackButton, StyleGroupsBackButton, BoutiqueSnapshotButton,
        ExitButton, FixTravelButton, SettingsTitleButton, FacebookLoginButton, FacebookInfoButton, RestoreButton;
    Handle<Ui::Label> VersionNumberLabel, FacebookConnectLabel, RestoreLabel, LastBackUpTimeLabel;
    // The three panels share the screen. The model's panel methods raise one of the flags behind
    // them and lower the other two.
    Handle<SceneObject> MainPanel, AdvancedPanel, StyleGroupsPanel;
    Handle<ViewKit::UICollectionView> StyleGroupCollectionView;

private:
    void Bind(BindingSet<Settings>& set) override
    {
        // The pairs hold copies of the handles as they are when Bind runs, so the handles must be
        // filled before that. The right side is a pointer to member, which names a property
        // without needing a model at hand. EnableVideoAd is the handle on the left and the model's
        // property on the right.
        const std::pair<Handle<Ui::Toggle>, ComputedProperty<bool> Settings::*> switches[] = {
            {MusicToggle, &Settings::MusicOn},
            {SoundToggle, &Settings::SoundOn},
            {ConfirmGemToggle, &Settings::ConfirmGemPurchase},
            {ConfirmCoinToggle, &Settings::ConfirmCoinPurchase},
            {EnableVideoAd, &Settings::EnableVideoAd},
            {ConfirmGemSlotPurchaseToggle, &Settings::ConfirmGemSlotPurchase},
            {ConfirmQuickSellToggle, &Settings::ConfirmQuickSell},
            {ConfirmGemLookPurchaseToggle, &Settings::ConfirmGemLookPurchases},
            {ConfirmOrderUnlockToggle, &Settings::ConfirmOrderUnlock},
            {ConfirmExpandToggle, &Settings::ConfirmExpandToggle},
            {NoFurnitureToSellNotificationToggle, &Settings::NoFurnitureToSellNotification},
            {RemoveFurnitureWithStockToggle, &Settings::RemoveFurnitureWithStock},
            {MysteryBoxNoticationToggle, &Settings::MysteryBoxNotification},
            {FirstStockNoticationToggle, &Settings::FirstStockNotification},
            {AllStockNoticationToggle, &Settings::AllStockNotification},
            {ChallengeResultNoticationToggle, &Settings::ChallengeResultNotification},
            {ChallengeStartNoticationToggle, &Settings::ChallengeStartNotification},
        };
        // Both directions are needed. A tap goes through the property to SettingsViewModel::Write,
        // and a Notify from there makes the switch read its value again, as when turning on one
        // stock notice turns the other off.
        for (const auto& [toggle, property] : switches)
            set.Checked(toggle, property).TwoWay();
        set.Click(CloseButton, &Settings::CloseCommand);
        set.Click(SettingsTitleButton, &Settings::SettingsTitleButtonCommand);
        set.Click(FAQButton, &Settings::FAQCommand);
        set.Click(PrivacyButton, &Settings::PrivacyCommand);
        set.Click(EmailUsButton, &Settings::EmailCommand);
        set.Click(GooglePlayButton, &Settings::ShowGoogleCommand);
        // ShowGoogleButton is set in the model's constructor, so the value is ready when this
        // binding reads it once. A later change to the property would not reach the button.
        set.Active(GooglePlayButton, &Settings::ShowGoogleButton).OneTime();
        set.Click(BackupHintsButton, &Settings::BackupHintsCommand);
        set.Click(AdvancedButton, &Settings::AdvancedButtonCommand);
        set.Click(StyleGroupsButton, &Settings::StyleGroupsButtonCommand);
        set.Click(AdvancedBackButton, &Settings::BackButtonToMainPanelCommand);
        set.Click(StyleGroupsBackButton, &Settings::BackButtonToMainPanelCommand);
        set.Click(BoutiqueSnapshotButton, &Settings::OpenTakeBoutiqueSnapshotPanelCommand);
        set.Click(ExitButton, &Settings::ExitCommand);
        set.Click(FixTravelButton, &Settings::ReDownloadButtonCommand);
        set.Text(VersionNumberLabel, &Settings::VersionNumber);
        set.Click(FacebookLoginButton, &Settings::FacebookLoginCommand);
        // The text has to stay bound, because signing in or out while the screen is open changes
        // it between "Sign In (Backup & Transfer)" and "Sign Out (Backup & Transfer)".
        set.Text(FacebookConnectLabel, &Settings::FacebookConnect);
        set.Click(FacebookInfoButton, &Settings::FacebookLoginInfoCommand);
        set.Text(LastBackUpTimeLabel, &Settings::LastBackUpTime);
        set.Click(RestoreButton, &Settings::RestoreButtonCommand);
        // The model decides this anew when the advanced panel opens and the backup list is there:
        // with the player at level 10, a backup at level 12 shows the button and one at level 10
        // hides it.
        set.Active(RestoreButton, &Settings::ShowRestoreButton);
        set.Text(RestoreLabel, &Settings::RestoreText);
        set.Active(MainPanel, &Settings::ShowMain);
        set.Active(AdvancedPanel, &Settings::ShowAdvanced);
        set.Active(StyleGroupsPanel, &Settings::ShowGroups);
        set.Items(StyleGroupCollectionView, &Settings::StyleGroupList);
    }
};

/// One group: a tap opens its page.
class StyleGroupElementView : public BaseCollectionViewCell<StyleGroupElementViewModel> {
public:
    using Group = StyleGroupElementViewModel;

    Handle<Ui::Button> Button_;
    // The number of flags is fixed at four, matching the four countries the element model is built
    // from.
    Handle<Ui::Sprite> Sprite1, Sprite2, Sprite3, Sprite4;
    Handle<Ui::Label> LabelName;

private:
    void Bind(BindingSet<Group>& set) override
    {
        set.Click(Button_, &Group::OpenLinkCommand);
        set.SpriteName(Sprite1, &Group::Sprite1);
        set.SpriteName(Sprite2, &Group::Sprite2);
        set.SpriteName(Sprite3, &Group::Sprite3);
        set.SpriteName(Sprite4, &Group::Sprite4);
        // Visibility is bound apart from the sprite name, so a group can show fewer than four
        // flags.
        set.Active(Sprite1, &Group::HaveSprite1);
        set.Active(Sprite2, &Group::HaveSprite2);
        set.Active(Sprite3, &Group::HaveSprite3);
        set.Active(Sprite4, &Group::HaveSprite4);
        // The name is copied once and not bound, so a later change to GroupName would not reach
        // the label until Bind runs again.
        LabelName->SetText(ViewModel()->GroupName);
        // A flag keeps its own shape at the height of the row's flags.
        const auto& group = *ViewModel();
        const std::pair<Handle<Ui::Sprite>, std::string> flags[] = {{Sprite1, group.Sprite1.Get()},
                                                                    {Sprite2, group.Sprite2.Get()},
                                                                    {Sprite3, group.Sprite3.Get()},
                                                                    {Sprite4, group.Sprite4.Get()}};
        for (const auto& [flag, name] : flags) {
            // The name is set directly, although it is also bound above, so that the size measured
            // next is that of this group's picture, whenever the binding applies its own value.
            flag->SetSpriteName(name);
            const Vector2 size = flag->NaturalSize(Ui::Unbounded);
            // A picture without a real size would give a division by zero or a meaningless shape.
            // Its area is left as it was, and the loop goes on to the next flag.
            if (size.X <= 0 || size.Y <= 0)
                continue;
            Ui::RectTransform& area = flag->Area();
            // The width follows from the height: a picture of 90 by 60 has an aspect of 1.5, so at
            // a height of 50 it is 75 wide.
            area.SetAspect(Ui::AspectSource::ByHeight, size.X / size.Y);
            area.SetHeight(FlagHeight);
        }
    }

    static constexpr float FlagHeight = 50;
};

DESCRIBE(SettingsView)
{
    Base<BaseNetworkViewController<SettingsViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/SettingsView"));
    // The two FIELDS calls together name all the handles of the class, the switches here and the
    // rest below. A handle that is renamed has to be renamed here as well.
    FIELDS(MusicToggle, SoundToggle, ConfirmGemToggle, ConfirmCoinToggle, EnableVideoAd, ConfirmGemSlotPurchaseToggle,
           ConfirmQuickSellToggle, ConfirmGemLookPurchaseToggle, ConfirmOrderUnlockToggle, ConfirmExpandToggle,
           NoFurnitureToSellNotificationToggle, RemoveFurnitureWithStockToggle, MysteryBoxNoticationToggle,
           FirstStockNoticationToggle, AllStockNoticationToggle, ChallengeResultNoticationToggle,
           ChallengeStartNoticationToggle);
    FIELDS(CloseButton, FAQButton, PrivacyButton, EmailUsButton, GooglePlayButton, BackupHintsButton, AdvancedButton,
           StyleGroupsButton, AdvancedBackButton, StyleGroupsBackButton, BoutiqueSnapshotButton, ExitButton,
           FixTravelButton, SettingsTitleButton, FacebookLoginButton, FacebookInfoButton, RestoreButton,
           VersionNumberLabel, FacebookConnectLabel, RestoreLabel, LastBackUpTimeLabel, MainPanel, AdvancedPanel,
           StyleGroupsPanel, StyleGroupCollectionView);
}

DESCRIBE(StyleGroupElementView)
{
    Base<BaseCollectionViewCell<StyleGroupElementViewModel>>();
    FIELDS(Button_, Sprite1, Sprite2, Sprite3, Sprite4, LabelName);
}
