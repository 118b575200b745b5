#pragma once

#include "features/quests/QuestPanelViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Sprite.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

/// A task of the quest panel's task page. Its `HighlightObject` is what a tutorial lights up.
class TaskElementView : public BaseCollectionViewCell<TaskElementViewModel> {
public:
    Handle<Ui::Label> DescriptionLabel, ProgressLabel, SkipLabel, LabelGo, LabelBoutique, LabelContestDetail;
    Handle<Ui::ProgressBar> ProgressFill;
    Handle<Ui::Picture> IconPicture;
    Handle<Ui::Sprite> IconSprite;
    Handle<Ui::Button> GoButton, BtnSkip, BtnInfo;
    Handle<Ui::Widget> DoneSign, LockSign, BaseLine, HighlightObject, BoutiqueRow, ImageTaskBg;

private:
    using Row = TaskElementViewModel;

    void Bind(BindingSet<Row>& set) override
    {
        set.Text(DescriptionLabel, &Row::Description);
        set.Text(ProgressLabel, &Row::Progress);
        set.Active(ProgressFill, &Row::Progress, [](const std::string& text) { return !text.empty(); });
        set.Amount(ProgressFill, &Row::Fraction);
        set.Picture(IconPicture, [](const Row& row) { return row.IconIsPicture.Get() ? row.Icon.Get() : ""; });
        set.Active(IconPicture, &Row::IconIsPicture);
        set.Tint(IconPicture, &Row::IconColor);
        set.Active(ImageTaskBg, &Row::AssistTaskBgEnable);
        set.Tint(ImageTaskBg, &Row::TaskBgColor);
        set.SpriteName(IconSprite, [](const Row& row) { return row.IconIsPicture.Get() ? "" : row.Icon.Get(); });
        set.Tint(IconSprite, &Row::IconColor);
        set.Active(IconSprite, &Row::IconIsPicture).WithConversion(Converters::Not);
        set.Click(GoButton, &Row::GoCommand);
        set.Text(LabelGo, &Row::GoText);
        set.Active(GoButton, &Row::ShowGoBtn);
        set.Interactable(GoButton, &Row::IsLocked).WithConversion(Converters::Not);
        set.Click(BtnSkip, &Row::SkipTaskCommand);
        set.Active(BtnSkip, &Row::ShowSkip);
        set.Interactable(BtnSkip, &Row::IsLocked).WithConversion(Converters::Not);
        set.Text(SkipLabel, &Row::SkipGems);
        set.Active(DoneSign, &Row::IsFinished);
        set.Active(LockSign, &Row::IsLocked);
        set.Text(LabelBoutique, &Row::TargetBoutiqueName);
        set.Active(BoutiqueRow, &Row::TargetBoutiqueName, [](const std::string& text) { return !text.empty(); });
        set.Text(LabelContestDetail, &Row::ContestDetail);
        set.Active(LabelContestDetail, &Row::ContestDetail, [](const std::string& text) { return !text.empty(); });
        set.Active(BaseLine, [](const Row& row) { return row.ShowBaseLine; });
        set.Active(BtnInfo, &Row::InfoEnable);
        set.Click(BtnInfo, &Row::ShowInfoCommand);
    }
};
