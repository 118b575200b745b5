/*
 * Shows the club search popup and the rows of its list, both bound to view models that hold the
 * state. Bind connects buttons, labels and the list to commands and properties; after that,
 * changes come back through OnLoadStatusChanged for the panel and OnClubInfoChanged for a row.
 * Searching is a small mode switch kept in the view itself: a button opens the text input,
 * submitting hands the text to the view model, and cancelling returns to the first mode.
 * SearchToggleList therefore has to hold at least one object before Bind runs.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/clubs/ClubFindPanelViewModel.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/FilterService.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/text/Markup.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseNetworkViewController.h"

#include <algorithm>

/// One club of the list: its name, description, members and points, and the player's request to join it.
class ClubElementView : public BaseCollectionViewCell<ClubElementViewModel> {
public:
    using Row = ClubElementViewModel;

    /// The club's crest; every club has the same one.
    Handle<Ui::Sprite> ClubIcon;
    Handle<Ui::Label> ClubName, ClubDescription, ClubMember, ClubPoint;
    Handle<Ui::Button> Joinbtn, RequestingBtn, ClubInfoBtn;
    // Shown while the row's IsPending holds.
    Handle<SceneObject> PendingObject;

private:
    void Bind(BindingSet<Row>& set) override
    {
        set.Watch(this, &ClubElementView::OnClubInfoChanged, &Row::ClubInfo);
        set.Active(PendingObject, &Row::IsPending);
        set.Click(Joinbtn, &Row::JoinClickedCommand);
        set.Click(RequestingBtn, &Row::RequestingClickedCommand);
        set.Click(ClubInfoBtn, &Row::ClubClickedCommand);
        // The watch above covers later changes; this call fills the row from the club it already
        // has.
        OnClubInfoChanged();
    }

    void OnClubInfoChanged()
    {
        const auto& club = ViewModel()->ClubInfo.Get();
        // Without a club the row keeps what it showed before.
        if (!club)
            return;
        // Club texts are escaped so that they show as they were typed and aren't read as markup.
        ClubName->SetText(Ui::StyledText::Escape(club->ClubDisplayName));
        // A description longer than the row ends in "..." in place of its last four shown characters.
        ClubDescription->SetTextCut(Ui::StyledText::Escape(club->ClubDescription), 4);
        ClubMember->SetText(Ui::StyledText::Escape(club->ClubMember + "/" + club->ClubMaxMember));
        ClubPoint->SetText(Ui::StyledText::Escape(club->ClubPoint));
        // With canJoin true, the row shows Joinbtn before a request and RequestingBtn after one.
        // With canJoin false both are hidden, whatever requested says.
        const bool requested = ViewModel()->IsRequested();
        const bool canJoin = Row::CanJoinClub();
        Joinbtn->GetObject()->SetActive(!requested && canJoin);
        RequestingBtn->GetObject()->SetActive(requested && canJoin);
    }
};

/// The club search popup.
class ClubFindPanelView : public BaseNetworkViewController<ClubFindPanelViewModel>, public IBnxModalVantorView {
public:
    using Panel = ClubFindPanelViewModel;

    Handle<ViewKit::UICollectionView> ClubList;
    Handle<Ui::Button> BtnClose, SearchBtn, SearchEditButton, PreviousButton, NextButton, CreateButton, RefreshButton,
        CancelButton;
    Handle<Ui::InputField> Input;
    /// The search modes, shown one at a time; the first is the default.
    std::vector<Handle<SceneObject>> SearchToggleList;
    Handle<Ui::Label> PageLabel;
    Handle<SceneObject> ClubNotFoundContainer, BottomContainer, ListArea;

    void ViewWillAppear(bool animated) override
    {
        NetworkViewController::ViewWillAppear(animated);
        SetBlockArea(ListArea, 0, 0, 0, -70);
        // Asked again at each appearance, so a level gained since the last one counts.
        CreateButton->GetObject()->SetActive(Panel::CanCreateClub());
    }

protected:
    void OnLoadStatusChanged(LoadingStatus status) override
    {
        // FAIL and EMPTY look the same to the player. The bottom bar shows for both as well as for
        // SUCCESS, so during LOADING neither container is visible.
        const bool notFound = status == LoadingStatus::FAIL || status == LoadingStatus::EMPTY;
        ClubNotFoundContainer->SetActive(notFound);
        BottomContainer->SetActive(notFound || status == LoadingStatus::SUCCESS);
        // A successful load leaves a blank input for the next search; after FAIL or EMPTY the
        // typed name stays for another try.
        if (status == LoadingStatus::SUCCESS)
            Input->SetText("");
    }

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Items(ClubList, &Panel::ClubList);
        set.Click(BtnClose, &Panel::CloseCommand);
        set.Click(PreviousButton, &Panel::PreviousClickedCommand);
        set.Click(NextButton, &Panel::NextClickedCommand);
        set.Click(CreateButton, &Panel::CreateClubCommand);
        set.Click(RefreshButton, &Panel::RefreshClubCommand);
        // With twelve clubs, five to a page, the first page reads 1/3.
        set.Format(PageLabel, "{0}/{1}", &Panel::CurrentPage, &Panel::TotalPage);
        set.Active(NextButton, &Panel::IsNextButtonEnable);
        set.Active(PreviousButton, &Panel::IsPreviousButtonEnable);
        // Both buttons just open the input. The search itself starts when the input is submitted.
        SearchEditButton->Clicked.Add(this, &ClubFindPanelView::OnSearchEditButtonClicked);
        SearchBtn->Clicked.Add(this, &ClubFindPanelView::OnSearchEditButtonClicked);
        CancelButton->Clicked.Add(this, &ClubFindPanelView::OnCancelButtonClicked);
        Input->Submitted.Add(this, &ClubFindPanelView::OnEditFinished);
        Input->SelectAllOnFocus = true;
        // Both start hidden; OnLoadStatusChanged decides once a status arrives.
        ClubNotFoundContainer->SetActive(false);
        BottomContainer->SetActive(false);
        ToggleSearch(SearchToggleList.at(0));
    }

    // Shows one mode and hides the others. An object outside the list is ignored, since going on
    // with it would hide all the listed ones. The mode already shown is ignored too, so a repeated
    // press changes nothing.
    void ToggleSearch(const Handle<SceneObject>& go)
    {
        if (std::ranges::find(SearchToggleList, go) == SearchToggleList.end() || go == _current)
            return;
        _current = go;
        for (const auto& toggle : SearchToggleList)
            toggle->SetActive(toggle == go);
    }

    void OnSearchEditButtonClicked()
    {
        Input->CharacterLimit = ClubService::CLUB_NAME_LIMIT;
        Input->Validate = [](const std::string& text, int index, char32_t c) {
            return FilterService::RemoveEmoji(text, index, c);
        };
        // The mode to show is the parent object of SearchEditButton, whichever of the two buttons
        // was pressed. That parent has to be in SearchToggleList, or ToggleSearch leaves the mode
        // as it is.
        ToggleSearch(SearchEditButton->GetTransform()->Parent()->GetObject());
        Input->SetFocused(true);
    }

    // An empty text is passed on too; LoadClub takes it as a request for the unfiltered list.
    void OnEditFinished() { ViewModel()->SearchClubCommand.Execute(Input->Text()); }

    // Returns to the default mode at once and leaves the list to the view model, which knows
    // whether a reload is needed.
    void OnCancelButtonClicked()
    {
        ToggleSearch(SearchToggleList.at(0));
        ViewModel()->CancelSearchClubCommand.Execute();
    }

    // The mode shown now; unset until Bind picks the first one.
    Handle<SceneObject> _current;
};

DESCRIBE(ClubElementView)
{
    Base<BaseCollectionViewCell<ClubElementViewModel>>();
    FIELDS(ClubIcon, ClubName, ClubDescription, ClubMember, ClubPoint, Joinbtn, RequestingBtn, ClubInfoBtn,
           PendingObject);
}

// Each public handle of the class is listed; _current is left out, as ToggleSearch alone sets it.
DESCRIBE(ClubFindPanelView)
{
    Base<BaseNetworkViewController<ClubFindPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ClubFindPanelView"));
    FIELDS(ClubList, BtnClose, SearchBtn, SearchEditButton, PreviousButton, NextButton, CreateButton, RefreshButton,
           CancelButton, Input, SearchToggleList, PageLabel, ClubNotFoundContainer, BottomContainer, ListArea);
}
