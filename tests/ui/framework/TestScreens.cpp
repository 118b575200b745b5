/*
 * Provides the screens that UI framework tests drive, along with a log of what happens to them.
 * Page view models append a line to one shared list as they are initialised, shown, hidden and
 * disposed, and TakeEvents hands that list to the test. The views hold widget handles and tie them
 * to view-model members in Bind, while the DESCRIBE blocks register each view's base and, where it
 * has them, its handles and view path.
 */
#include "ui/framework/TestScreens.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Slider.h"
#include "kits/widgets/Toggle.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/viewkit/UINavigationController.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseTabBarViewController.h"
#include "ui/framework/views/BaseViewController.h"

namespace {

// Shared by all pages, so lines from different pages interleave in the order they happened.
std::vector<std::string> events;

struct Ping {};

}

std::vector<std::string> TakeEvents()
{
    // The exchange leaves the log empty, so a second call straight after the first returns
    // nothing, and a call before acting discards earlier lines.
    return std::exchange(events, {});
}

void PageViewModel::Init(PageParameters parameters)
{
    // Must come first, since the log line below is built from Title: "One" gives "One init", or
    // "One init with a requester" if RequestedBy is already set.
    Title = parameters.Title;
    events.push_back(Title.Get() + (RequestedBy ? " init with a requester" : " init"));
    Subscribe<Ping>(this, [](const Ping&) {});
    // The callback is optional and runs last, so it sees the title in place and anything it logs
    // follows the init line.
    if (parameters.OnInit)
        parameters.OnInit(*this);
}

void PageViewModel::OnVisible(bool isVisible)
{
    events.push_back(Title.Get() + (isVisible ? " shown" : " hidden"));
}

void PageViewModel::Dispose()
{
    // Title is read again after the base disposal, and the opener is told last, so whatever it
    // logs in response follows "disposed".
    BaseViewModel::Dispose();
    events.push_back(Title.Get() + " disposed");
    ReportToOpener(Title.Get());
}

class TestRowView : public BaseCollectionViewCell<RowViewModel> {
public:
    Handle<Ui::Label> NameLabel;

private:
    void Bind(BindingSet<RowViewModel>& set) override
    {
        set.Text(NameLabel, &RowViewModel::Name);
        // The row's own object is the click target, so no separate button handle is needed.
        set.Click(GetObject(), &RowViewModel::TapCommand);
    }
};

class TestPageView : public BaseViewController<PageViewModel> {
public:
    Handle<Ui::Label> TitleLabel;
    Handle<Ui::Button> CloseButton, CountButton;
    Handle<Ui::InputField> Field;
    Handle<Ui::Toggle> Check;
    Handle<Ui::Slider> VolumeSlider;
    Handle<ViewKit::UICollectionView> RowList;

private:
    void Bind(BindingSet<PageViewModel>& set) override
    {
        set.Text(TitleLabel, &PageViewModel::Title);
        set.Click(CloseButton, &PageViewModel::CloseCommand);
        // Clicking passes 2 to CountCommand as its argument.
        set.Click(CountButton, &PageViewModel::CountCommand).CommandParameter(2);
        set.Text(Field, &PageViewModel::Typed);
        set.Checked(Check, &PageViewModel::IsChecked);
        set.Amount(VolumeSlider, &PageViewModel::Volume);
        set.Items(RowList, &PageViewModel::Rows);
    }
};

class TestDialogView : public BaseViewController<DialogViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Label> TitleLabel;
    Handle<Ui::Button> DoneButton;

private:
    void Bind(BindingSet<DialogViewModel>& set) override
    {
        set.Text(TitleLabel, &DialogViewModel::Title);
        set.Click(DoneButton, &DialogViewModel::CloseCommand);
    }
};

class TestTabsView : public BaseTabBarViewController<TabsViewModel> {
    void ViewDidLoad() override
    {
        BaseTabBarViewController<TabsViewModel>::ViewDidLoad();
        std::vector<Handle<UIViewController>> tabs;
        // Each page gets its own navigation controller, so the tabs keep separate stacks; "One"
        // comes first.
        for (const char* title : {"One", "Two"})
            tabs.push_back(ViewKit::UINavigationController::Create()->InitWithRootViewController(
                CreateViewControllerFor<PageViewModel>({title})));
        SetViewControllers(tabs);
    }
};

class TestSceneryView : public BaseViewController<SceneryViewModel> {};

DESCRIBE(TestRowView)
{
    Base<BaseCollectionViewCell<RowViewModel>>();
    FIELDS(NameLabel);
}

DESCRIBE(TestPageView)
{
    Base<BaseViewController<PageViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/PageView"));
    FIELDS(TitleLabel, CloseButton, CountButton, Field, Check, VolumeSlider, RowList);
}

DESCRIBE(TestDialogView)
{
    Base<BaseViewController<DialogViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/DialogView"));
    FIELDS(TitleLabel, DoneButton);
}

DESCRIBE(TestTabsView)
{
    Base<BaseTabBarViewController<TabsViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/TabsView"));
}

DESCRIBE(TestSceneryView)
{
    Base<BaseViewController<SceneryViewModel>>();
    // Marked without a path, unlike the other marked views, and with no FIELDS because the class
    // declares no handles.
    Mark(BnxVantorViewAttribute::For<Type>());
}
