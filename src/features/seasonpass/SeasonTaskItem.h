#pragma once

#include "engine/scene/Component.h"
#include "ui/framework/light/bindings/ImageBindAction.h"

#include <functional>

namespace Canvas {
class Image;
}
namespace Ui {
class Button;
class Label;
class Panel;
class ProgressBar;
}

namespace SeasonPass {

class SeasonPassUI;
class SeasonTaskData;

/// One task of the season on the panel's task list: its title, icon, progress and points, the completion that the
/// panel plays, and a button that takes the player where the task is done, or, for a gift, pays it at once.
class SeasonTaskItem : public Component {
public:
    Handle<Ui::Label> TitleCaption, ProgressCaption, RewardsCaption, KindCaption, BoutiqueName, GoLabel;
    Handle<Ui::ProgressBar> ProgressFill;
    Handle<Canvas::Image> Icon, BoutiqueIcon, GoIcon;
    Handle<SceneObject> IconBackground, ProgressStagepiece, CompleteStagepiece, CompleteVFX, BoutiqueContainer;
    /// Fades the whole cell.
    Handle<Ui::Panel> CanvasGroup;
    Handle<Ui::Button> GoBtn, CheatBtn;
    float AnimationCompleteDuration = 0.33f;

    void Setup(const Ptr<SeasonTaskData>& task, SeasonPassUI* parent);
    const Ptr<SeasonTaskData>& Task() const { return _taskData; }
    /// The open look, with nothing done yet: where the completion starts from.
    void ResetProgressTexts();
    /// After `showDelay` seconds counts the task up to its target and shows it done.
    void AnimateComplete(float showDelay);
    void AnimateHide();
    /// Takes the player to where the task can be done. Runs after the panel has gone, so it holds the task only.
    static void GoBtnAction(const Ptr<SeasonTaskData>& task);

private:
    void OnCreate() override;
    void OnPressGo();
    void OnPressCheat();
    void ShowProgress();
    void ShowProgress(int current);

    Ptr<SeasonTaskData> _taskData;
    SeasonPassUI* _parent = nullptr;
    ImageBindAction _imageBind, _boutiqueImageBind;
};

}
