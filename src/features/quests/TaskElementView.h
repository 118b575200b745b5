/*
 * Ties the widgets of one task cell to its TaskElementViewModel, so that the cell follows its row
 * without further code here. Bind is the only method: texts, pictures and visibility flow from the
 * row to the widgets, and the three buttons send their clicks back as the row's commands. The icon
 * comes either as a picture or as a sprite, each shown only while its name is set.
 */
#pragma once

#include "features/quests/QuestPanelViewModel.h"
#include "features/quests/TaskIcon.h"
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
    Handle<Ui::Label> LabelTaskDetail, LabelFulFill, SkipLabel, LabelGo, LabelBoutique, LabelContestDetail;
    Handle<Ui::ProgressBar> ProgressFill;
    Handle<Ui::Picture> TextureTaskIcon;
    Handle<Ui::Sprite> ImageTaskIcon;
    Handle<Ui::Button> BtnGo, BtnSkip, BtnInfo;
    Handle<Ui::Widget> DoneSign, LockSign, ImageLine, HighlightObject, BoutiqueRow, ImageTaskBg, IconWell;

private:
    using Row = TaskElementViewModel;

    static constexpr int PictureSize = 64;
    // Smaller than PictureSize by 24, which leaves a rim of the coloured background visible around
    // the glyph.
    static constexpr int OccasionGlyphSize = 40;

    void Bind(BindingSet<Row>& set) override
    {
        // Shared by the optional parts below, so an empty text hides its widget instead of leaving
        // a gap or a blank picture.
        const auto isSet = [](const std::string& text) { return !text.empty(); };
        set.Text(LabelTaskDetail, &Row::TaskDetail);
        set.Text(LabelFulFill, &Row::TaskFulFill);
        // The bar depends on the progress text: a task without one shows no bar, whatever its
        // Fraction.
        set.Active(ProgressFill, &Row::TaskFulFill, isSet);
        set.Amount(ProgressFill, &Row::Fraction);
        set.Picture(TextureTaskIcon, &Row::TaskTextureName);
        set.Active(TextureTaskIcon, &Row::TaskTextureName, isSet);
        // An occasion's glyph takes the fixed glyph colour; for other pictures the tint is chosen
        // from the picture's name.
        set.Tint(TextureTaskIcon, [](const Row& row) {
            return row.AssistTaskBgEnable.Get() ? Row::OccasionGlyphColor
                                                : Korrin::Services::TaskIcon::PictureTint(row.TaskTextureName.Get());
        });
        set.Active(ImageTaskBg, &Row::AssistTaskBgEnable);
        // An occasion's glyph stands small on its colour; any other picture fills the well.
        set.Call(
            this,
            [this](bool isOccasion) {
                // The same flag also switches the background and the tint, so the three change
                // together. The size is set in both cases because a cell that showed a glyph may
                // later show a full picture.
                const int size = isOccasion ? OccasionGlyphSize : PictureSize;
                TextureTaskIcon->SetDimensions(size, size);
            },
            &Row::AssistTaskBgEnable);
        set.Tint(ImageTaskBg, &Row::TaskBgColor);
        set.SpriteName(ImageTaskIcon, &Row::TaskImageName);
        set.Tint(ImageTaskIcon, [](const Row& row) {
            return Korrin::Services::TaskIcon::SpriteTint(row.TaskImageName.Get(), row.SpriteColor.Get());
        });
        set.Active(ImageTaskIcon, &Row::TaskImageName, isSet);
        // A task whose type has no icon leaves no empty well beside its text.
        set.Active(IconWell, [](const Row& row) {
            return !row.TaskTextureName.Get().empty() || !row.TaskImageName.Get().empty();
        });
        set.Click(BtnGo, &Row::SelectTaskCommand);
        set.Text(LabelGo, &Row::GoText);
        set.Active(BtnGo, &Row::ShowGoBtn);
        // A locked task keeps its buttons visible but they do not respond; visibility is decided
        // separately by ShowGoBtn and ShowSkip.
        set.Interactable(BtnGo, &Row::IsLocked).WithConversion(Converters::Not);
        set.Click(BtnSkip, &Row::SkipTaskCommand);
        set.Active(BtnSkip, &Row::ShowSkip);
        set.Interactable(BtnSkip, &Row::IsLocked).WithConversion(Converters::Not);
        set.Text(SkipLabel, &Row::SkipGems);
        set.Active(DoneSign, &Row::IsFinished);
        set.Active(LockSign, &Row::IsLocked);
        set.Text(LabelBoutique, &Row::TargetBoutiqueName);
        // Hides the whole row, not just the label, when the task names no boutique.
        set.Active(BoutiqueRow, &Row::TargetBoutiqueName, isSet);
        set.Text(LabelContestDetail, &Row::ContestDetail);
        set.Active(LabelContestDetail, &Row::ContestDetail, isSet);
        set.Active(ImageLine, [](const Row& row) { return row.ShowBaseLine; });
        set.Active(BtnInfo, &Row::InfoEnable);
        set.Click(BtnInfo, &Row::ShowInfoCommand);
    }
};
