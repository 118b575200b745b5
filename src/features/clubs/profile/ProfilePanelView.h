#pragma once

#include "features/clubs/profile/ProfilePanelViewModel.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseNetworkViewController.h"

class DownloadProgressView;
class PageContainer;
class SelectedPorfolioContainer;
class ToggleManager;
namespace Ui {
class Button;
class InputField;
class Label;
class Picture;
class Table;
}

/// The profile panel: the profile's texts and facts, the portfolio's pages and large views, and the editing of the
/// own texts in place.
class ProfilePanelView : public BaseNetworkViewController<ProfilePanelViewModel>, public IBnxModalVantorView {
public:
    enum class EditType { NAME, DESCRIPTION };

    Handle<SceneObject> SelfContainer;
    Handle<ViewKit::UICollectionView> ProfileStatusList, PorfolioList;
    Handle<Ui::Button> CloseButton, ConnectFacebookButton, UserNameEditButton, UserDescriptionEditButton,
        ContactPanelButton, CloseContactPanelButton, ContactEditButton, ProfileOptionButton, DisconnectFacebookButton,
        ClientButton;
    Handle<SceneObject> ProfileOptionEnabler, FBContainer, FBConnectedToggle, FBDisconnectedToggle;
    Handle<Ui::Label> UserNameLabel, UserDescriptionLabel, YOULabel, UserLevelLabel, ContactInfoLabel,
        ContactDescriptionLabel, IDLabel, StatusLabel, EmptyPortfolioLabel;
    Handle<Ui::InputField> Input, ContactInput;
    /// What holds each input, with the button that submits it.
    Handle<SceneObject> EditBar, ContactEditBar;
    Handle<Ui::Button> EditDoneButton, ContactDoneButton;
    Handle<Ui::Picture> ProfilePic;
    Handle<SceneObject> ContactInfoPanel, DownloadProgressPosition, DownloadNewVersionMsg;
    /// The box of the contact text, and what stands in its place when another player left none.
    Handle<SceneObject> ContactInfoBox, EmptyContact;
    Handle<Ui::Table> ProfileStatusTable;
    Handle<::ToggleManager> MainToggles, PorfolioContainerToggles, PorfolioTypeToggles;
    Handle<::PageContainer> PageContainer;
    Handle<SelectedPorfolioContainer> PorfolioLandscape, PorfolioPortrait;
    Handle<SceneObject> HasPorfolioGrid, VIPContainer;
    /// What stands over the figure, as its VIP level: hidden with the figure while the portfolio shows.
    Handle<SceneObject> FigureOverlay;
    Handle<Ui::Label> VIPLevel;

protected:
    void ViewDidLoad() override;
    void ViewWillAppear(bool animated) override;
    void ViewDidAppear(bool animated) override;
    void OnLoadStatusChanged(LoadingStatus status) override;

private:
    using Panel = ProfilePanelViewModel;

    void Bind(BindingSet<Panel>& set) override;
    void ShowProfileTexts();
    void ShowSocialLoginToggle();
    void OnEnabledChanged(bool enabled);
    void OnMainToggle(const std::string& name);
    void OnPortfolioKind(const std::string& name);
    void OnPortfolioContent(const std::string& name);
    void OnSelectedPortfolioChanged();
    void StartEdit(EditType type);
    void EditContact();
    void ToggleProfileOptions();
    bool CloseTopPanel();

    Handle<DownloadProgressView> _downloadProgress;
    EditType _editType = EditType::NAME;
    std::string _lastClicked;
    std::string _mainTab;
    bool _wasEnabled = true;
    Handle<SceneObject> _shownSocialToggle;
};
