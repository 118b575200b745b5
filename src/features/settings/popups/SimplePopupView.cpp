/*
 * Shows the popup's texts and ties its two buttons to the view model. The buttons are the only
 * bindings: the texts are copied from the static Params when the view appears, so a change to
 * Params while the popup is up does not show until the next appearance.
 */
#include "engine/scene/SceneObject.h"
#include "features/settings/popups/SimplePopupViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseViewController.h"

class SimplePopupView : public BaseViewController<SimplePopupViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Button> BtnClose, BtnOK;
    Handle<Ui::Label> Title, SubTitle, Message, Done;

private:
    void Bind(BindingSet<SimplePopupViewModel>& set) override
    {
        set.Click(BtnOK, &SimplePopupViewModel::OKClickedCommand);
        set.Click(BtnClose, &SimplePopupViewModel::CloseCommand);
    }

    // The texts are the opener's of the moment, read each time the popup comes into view.
    void ViewWillAppear(bool animated) override
    {
        BaseViewController<SimplePopupViewModel>::ViewWillAppear(animated);
        const auto& texts = SimplePopupViewModel::Params;
        Title->SetText(texts.Title);
        SubTitle->SetText(texts.SubTitle);
        // Set both ways on each appearance: JoinedClub has no subtitle and switches the label's
        // object off, and a later LeaderChanged switches it on again.
        SubTitle->GetObject()->SetActive(!texts.SubTitle.empty());
        Message->SetText(texts.Message);
        Done->SetText(texts.Done);
    }
};

DESCRIBE(SimplePopupView)
{
    Base<BaseViewController<SimplePopupViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/SimplePopupView"));
    FIELDS(BtnClose, BtnOK, Title, SubTitle, Message, Done);
}
