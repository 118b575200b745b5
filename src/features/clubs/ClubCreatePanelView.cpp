/*
 * Shows the club creation popup and links its widgets to ClubCreatePanelViewModel. Back, close and
 * the gem price are bound directly, while editing and creating pass through handlers here. Each
 * appearance puts a proposed name in the input field, and creating sends the field's text to the
 * view model, which does the deciding checks.
 */
#include "engine/scene/SceneObject.h"
#include "features/clubs/ClubCreatePanelViewModel.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/FilterService.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/text/Markup.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/views/BaseNetworkViewController.h"

/// The club creation popup: a proposed name to edit, the gem price and the create button.
class ClubCreatePanelView : public BaseNetworkViewController<ClubCreatePanelViewModel>, public IBnxModalVantorView {
public:
    using Panel = ClubCreatePanelViewModel;

    // Bind and ViewWillAppear use these without a null check, so the ones they touch must be set
    // beforehand.
    Handle<Ui::Button> BtnClose, BtnBack, BtnCreate, BtnEditName;
    Handle<Ui::Label> ClubName, GemLabel;
    Handle<Ui::InputField> Input;
    Handle<SceneObject> GemContainer;

    void ViewWillAppear(bool animated) override
    {
        NetworkViewController::ViewWillAppear(animated);
        // Going back makes sense only when another popup opened this one; FROM must therefore be
        // set by Init before the view appears.
        BtnBack->GetObject()->SetActive(!ViewModel()->FROM.empty());
        // Overwrites what was typed before each time the view appears. The own profile must be
        // loaded, as it is read unchecked.
        Input->SetText(Panel::ProposedName(DynamoDBService::MyUserProfile()->user_id, Clock::Now()));
    }

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(BtnBack, &Panel::BackClickedCommand);
        set.Click(BtnClose, &Panel::CloseCommand);
        set.Text(GemLabel, &Panel::Gem);
        BtnEditName->Clicked.Add(this, &ClubCreatePanelView::OnEditButtonClicked);
        BtnCreate->Clicked.Add(this, &ClubCreatePanelView::OnCreateClicked);
        Input->Submitted.Add(this, &ClubCreatePanelView::OnEditFinished);
        Input->Validate = [](const std::string& text, int index, char32_t c) {
            return FilterService::RemoveEmoji(text, index, c);
        };
        Input->SelectAllOnFocus = true;
    }

    void OnEditButtonClicked()
    {
        // The limit applies from the first press of the edit button; CreateClubCommand measures
        // the name again in any case.
        Input->CharacterLimit = ClubService::CLUB_NAME_LIMIT;
        Input->SelectAllOnFocus = true;
        Input->SetFocused(true);
    }

    // The name is the player's own text: shown as typed, never read as markup.
    void OnEditFinished()
    {
        ClubName->SetText(Ui::StyledText::Escape(FilterService::RemoveEmoji(Input->Text(), false)));
    }

    // Takes the raw input, not the label's text: that one is escaped for display, and the escapes
    // would end up in the club's name.
    void OnCreateClicked() { ViewModel()->CreateClubCommand.Execute(Input->Text()); }
};

DESCRIBE(ClubCreatePanelView)
{
    Base<BaseNetworkViewController<ClubCreatePanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ClubCreatePanelView"));
    FIELDS(BtnClose, BtnBack, BtnCreate, BtnEditName, ClubName, GemLabel, Input, GemContainer);
}
