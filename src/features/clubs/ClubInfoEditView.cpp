/*
 * Keeps two text inputs, their switches and the dismissal option in step with the own club. Fill
 * writes the club into the widgets, first from Bind and again at each notice of MyClubInfo, and
 * turns the switches off. A switch leads to OnEdit, which opens its input and shuts the rival one,
 * so that one text at a time is open for typing. Submitting hands the text to the view model,
 * which checks and sends it.
 */
#include "engine/scene/SceneObject.h"
#include "features/clubs/ClubInfoEditViewModel.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/FilterService.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Toggle.h"
#include "kits/widgets/text/Markup.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "ui/framework/views/BaseNetworkViewController.h"

#include <fmt/format.h>

/// The leader's club editor: a switch beside each text opens it for typing, Return sends it.
class ClubInfoEditView : public BaseNetworkViewController<ClubInfoEditViewModel>, public IBnxModalVantorView {
public:
    using Panel = ClubInfoEditViewModel;

    Handle<Ui::Label> ClubName, ClubDescription, ClubID, ClubPoint, MaxName, MaxDescription;
    Handle<Ui::Button> CloseBtn, InfoBtn, LeaveBtn, BackBtn;
    Handle<Ui::InputField> NameInput, DescriptionInput;
    Handle<Ui::Toggle> EditNameBtn, EditDescriptionBtn, OptionBtn;
    Handle<SceneObject> DismissContainer;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(CloseBtn, &Panel::CloseCommand);
        set.Click(BackBtn, &Panel::BackClickedCommand);
        set.Click(LeaveBtn, &Panel::LeaveCommand);
        set.Watch(this, &ClubInfoEditView::Fill, &Panel::MyClubInfo);
        EditNameBtn->Changed.Add(this,
                                 [this](bool on) { OnEdit(on, NameInput, DescriptionInput, EditDescriptionBtn); });
        EditDescriptionBtn->Changed.Add(this,
                                        [this](bool on) { OnEdit(on, DescriptionInput, NameInput, EditNameBtn); });
        OptionBtn->Changed.Add(this, [this](bool on) { DismissContainer->SetActive(on); });
        for (const auto& input : {NameInput, DescriptionInput}) {
            // Emoji are filtered out while typing; the view model removes them once more before it
            // measures the length.
            input->Validate = [](const std::string& text, int index, char32_t c) {
                return FilterService::RemoveEmoji(text, index, c);
            };
            input->SelectAllOnFocus = true;
        }
        NameInput->CharacterLimit = ClubService::CLUB_NAME_LIMIT;
        DescriptionInput->CharacterLimit = ClubService::CLUB_DESCRIPTION_LIMIT;
        NameInput->Submitted.Add(this, [this] {
            // The text goes out first; turning the switch off then shuts the input through OnEdit.
            ViewModel()->UpdateClubNameCommand.Execute(NameInput->Text());
            EditNameBtn->SetOn(false);
        });
        DescriptionInput->Submitted.Add(this, [this] {
            ViewModel()->UpdateClubDescriptionCommand.Execute(DescriptionInput->Text());
            EditDescriptionBtn->SetOn(false);
        });
        Fill();
    }

    void Fill()
    {
        const auto& club = ViewModel()->MyClubInfo.Get();
        if (!club)
            return;
        // The input gets the raw text, since that is what would be submitted again, while the
        // label gets the escaped one.
        NameInput->SetText(club->ClubDisplayName);
        ClubName->SetText(Ui::StyledText::Escape(club->ClubDisplayName));
        DescriptionInput->SetText(club->ClubDescription);
        ClubDescription->SetText(Ui::StyledText::Escape(club->ClubDescription));
        ClubID->SetText(Ui::StyledText::Escape(club->ClubId));
        MaxName->SetText(fmt::format("Max {0} characters", ClubService::CLUB_NAME_LIMIT));
        MaxDescription->SetText(fmt::format("Max {0} characters", ClubService::CLUB_DESCRIPTION_LIMIT));
        // Dismissal is offered to a sole member: "1" shows the option, while "2" or a text that
        // isn't a number hides it.
        OptionBtn->GetObject()->SetActive(TryParseInt(club->ClubMember) == 1);
        OptionBtn->SetOn(false);
        EditDescriptionBtn->SetOn(false);
        EditNameBtn->SetOn(false);
    }

    /// Opening or closing one text for typing closes the other, and the dismissal's option.
    void OnEdit(bool on, const Handle<Ui::InputField>& input, const Handle<Ui::InputField>& other,
                const Handle<Ui::Toggle>& otherButton)
    {
        // Turning the option off also hides DismissContainer, through the handler set in Bind.
        OptionBtn->SetOn(false);
        other->SetFocused(false);
        // Shut here and not through the other switch's notice, whose handler would shut this text again.
        if (otherButton->IsOn()) {
            otherButton->Set(false, false);
            other->GetObject()->SetActive(false);
        }
        // Pressing the description's switch while the name is open arrives here with on true and
        // NameInput as the other: the name's input was hidden above, and now the description's is
        // shown and focused. With on false the text's own input is hidden and loses the focus.
        input->GetObject()->SetActive(on);
        input->SetFocused(on);
    }
};

DESCRIBE(ClubInfoEditView)
{
    Base<BaseNetworkViewController<ClubInfoEditViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ClubInfoEditView"));
    FIELDS(ClubName, ClubDescription, ClubID, ClubPoint, MaxName, MaxDescription, CloseBtn, InfoBtn, LeaveBtn, BackBtn,
           NameInput, DescriptionInput, EditNameBtn, EditDescriptionBtn, OptionBtn, DismissContainer);
}
