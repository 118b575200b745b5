/*
 * Sets up the view framework over a small scene and answers questions about what is on the screen.
 * The constructor spawns the UI roots before the framework starts, and the destructor empties the
 * static registries that would otherwise reach the next test. Questions about a target go through
 * the script's own query, and look at the present frame without waiting; Settle is what waits.
 */
#include "support/game/ScreenTest.h"

#include "engine/script/TargetQuery.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/Widget.h"
#include "ui/framework/light/BindingManager.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/framework/presenters/BaseViewPresenter.h"
#include "ui/framework/setup/BaseSetup.h"
#include "ui/framework/views/BaseViewController.h"

namespace {

class TestSetup final : public Vessa::Bindwell::Vantor::Platform::BaseSetup {
    PresenterPtr CreatePresenter() override { return New<BaseViewPresenter>(); }
};

class BackdropViewModel final : public BaseViewModel {};

class TestBackdropView final : public BaseViewController<BackdropViewModel> {};

TargetQuery Query(const std::string& target)
{
    // Borrowing a script line gives targets the script's quoting rules: "\"d\"" is read as a text,
    // a bare name as a path.
    return TargetQuery(ScriptLine::Parse("wait " + target).Arguments.at(0));
}

}

DESCRIBE(TestBackdropView)
{
    Base<BaseViewController<BackdropViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/Backdrop"));
}

ScreenTest::ScreenTest()
{
    Spawn(R"(<Include template="scenes/parts/UiRoots"/>)");
    New<TestSetup>()->Initialize();
    BindingManager::Instance().Init();
}

ScreenTest::~ScreenTest()
{
    ServiceContainer::Clear();
    newframework::UIViewController::Clear();
}

void ScreenTest::ShowBackdrop(bool clear)
{
    AddResource("views/Test/Backdrop.xml",
                clear ? R"(<View class="TestBackdropView"/>)"
                      : R"(<View class="TestBackdropView"><Box anchor="fill" style="backdrop"/></View>)");
    Show<BackdropViewModel>();
}

void ScreenTest::Settle()
{
    // One transition may start another, which shuts input off only with its first update.
    constexpr int QuietFrames = 4;
    int quiet = 0;
    // One frame with input off starts the count again, and the fifth in a row with input on ends
    // the wait.
    EXPECT_TRUE(RunUntil([&] { return (quiet = IsInputOn() ? quiet + 1 : 0) > QuietFrames; })) << "input stays off";
}

bool ScreenTest::IsVisible(const std::string& target)
{
    return Query(target).IsVisible();
}

bool ScreenTest::CanTap(const std::string& target)
{
    std::string obstacle;
    return Query(target).TouchPoint(obstacle).has_value();
}

bool ScreenTest::IsLit(const std::string& target)
{
    const auto matches = Query(target).Matches();
    if (matches.empty() || !matches.front().Owner)
        return false;
    const auto widget = matches.front().Owner->GetComponent<Ui::Widget>();
    return widget && widget->IsOn();
}

std::string ScreenTest::TextOf(const std::string& target)
{
    const std::vector<std::string> texts = Query(target).Texts();
    // No match and an empty text give the same answer here.
    return texts.empty() ? "" : texts.front();
}

bool ScreenTest::IsInputOn()
{
    return Ui::InputCamera::Main()->UseMouse;
}

void ScreenTest::Shot(const std::string& name)
{
    // The quotes keep a path with spaces in one argument.
    Play(fmt::format("shot \"{}/shots/{}.png\"", BuildFolder(), name));
}
