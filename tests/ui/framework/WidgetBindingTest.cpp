#include "engine/scene/Scene.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Slider.h"
#include "ui/framework/FrameworkTest.h"
#include "ui/framework/interaction/IBnxUserInteraction.h"

using Corvane::Bindwell::Plugins::UserInteraction::Alert;

using WidgetBindingTest = FrameworkTest;
using InteractionAlertTest = FrameworkTest;

TEST_F(WidgetBindingTest, TogglesSlidersAndFieldsWorkBothWays)
{
    const auto page = Show<PageViewModel>();
    Tap("Check");
    Tap("VolumeSlider");
    Tap("Field");
    Type("Silk");
    EXPECT_TRUE(page->IsChecked);
    EXPECT_NEAR(page->Volume, 0.5f, 0.02f);
    EXPECT_EQ(page->Typed, "Silk");

    page->Volume = 7;
    page->Typed = "Wool";
    EXPECT_EQ(Scene::FindFirst<Ui::Slider>()->GetValue(), 1);
    EXPECT_EQ(page->Volume, 7) << "the clamped value is not echoed";
    EXPECT_EQ(Scene::FindFirst<Ui::InputField>()->Text(), "Wool");
}

TEST_F(InteractionAlertTest, AlertsComeOneAtATimeAndReportTheAnswer)
{
    const auto interaction = BaseViewModel::UserInteraction();
    std::vector<std::string> answers;
    const auto note = [&](const Ptr<Alert>& alert) {
        const std::string typed = alert->AlertTextFields.empty() ? "" : alert->AlertTextFields[0].Text;
        answers.push_back(
            fmt::format("{} {} {} {}", alert->Title, alert->Confirmed, alert->SelectedButtonIndex, typed));
    };
    const auto naming = New<Alert>();
    naming->Title = "Name";
    naming->Content = "What is the boutique called?";
    naming->AlertIcons.push_back({"120", "coin"});
    naming->AlertTextFields.push_back({"Its name"});
    naming->AlertActions.push_back({"Save"});
    interaction->ShowAlert(naming, note);
    RunFrames(2);
    EXPECT_FALSE(interaction->IsAlertExist()) << "it waits for a first screen";

    Show<PageViewModel>();
    Show<DialogViewModel>();
    interaction->ShowAlert("Sure?", "This cannot be undone.", "No", {"Maybe", "Yes"}, note);
    Tap("TextFieldGroup/0");
    Type("Rosa");
    Shot("interaction-alert");
    Tap("\"Save\"");
    Settle();
    Tap("\"Yes\"");
    Settle();

    EXPECT_THAT(answers, testing::ElementsAre("Name true 0 Rosa", "Sure? true 2 "));
    EXPECT_FALSE(interaction->IsAlertExist());
    EXPECT_TRUE(CanTap("DoneButton"));
    EXPECT_FALSE(CanTap("CountButton"));
}
