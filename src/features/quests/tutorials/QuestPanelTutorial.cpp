/*
 * Highlights the go button of one task's row until the player taps it. CheckAndShowNextTutorial
 * gates the step on the recorded keys and lets Check switch the highlight on and off; SetHighlight
 * looks the row up under TaskList and tries again in later frames while it is missing. Init must
 * run first, as it reads those keys.
 */
#include "features/quests/tutorials/QuestPanelTutorial.h"

#include "engine/scene/SceneObject.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/TaskElementView.h"
#include "runtime/reflection/Describe.h"

void QuestPanelTutorial::Init(Ptr<::UserDataService> userDataService)
{
    if (IsInited)
        return;
    TutorialBase::Init(PreferenceKey, std::move(userDataService));
    ReadRecord();
    IsInited = true;
}

void QuestPanelTutorial::CheckAndShowNextTutorial(const std::string& target)
{
    if (!IsActived || !IsRecorded(DressupTutorialFinished) || IsRecorded(QuestPanelTutorialFinished))
        return;
    const bool running = Check(
        target, TaskElement40022GoBtnClicked, [this] { SetTaskElementGoBtnHighlight(true); },
        [this] { SetTaskElementGoBtnHighlight(false); });
    if (running) {
        // The step may have begun while the panel listed the quests, whose task rows come only once one is opened.
        if (target.empty() && CurrentStep == TaskElement40022GoBtnClicked && !_taskElementHighlightObject)
            SetTaskElementGoBtnHighlight(true);
        return;
    }
    Record(QuestPanelTutorialFinished);
    WriteRecord();
}

void QuestPanelTutorial::SetTaskElementGoBtnHighlight(bool active)
{
    // A fresh request starts with the full count of retries: 30 of them, so up to 31 searches.
    SetHighlight(active, RowWaitFrames);
}

void QuestPanelTutorial::SetHighlight(bool active, int framesLeft)
{
    if (!TaskList)
        return;
    // Emptied first, so that the handle stays empty when no row matches; CheckAndShowNextTutorial
    // takes that as the sign to ask again.
    _taskElementHighlightObject = {};
    for (const auto& row : TaskList->GetComponentsInChildren<TaskElementView>()) {
        const auto task = row->ViewModel();
        if (task && task->Task->TaskId() == TaskElement40022GoBtnId && row->HighlightObject) {
            _taskElementHighlightObject = row->HighlightObject->GetObject();
            break;
        }
    }
    if (_taskElementHighlightObject) {
        _taskElementHighlightObject->SetActive(active);
        return;
    }
    // The rows of a page that was just filled are made in a later frame.
    if (active && framesLeft > 0)
        CallLater(0, [this, framesLeft] {
            // Retries stop once CurrentStep names something else.
            if (CurrentStep == TaskElement40022GoBtnClicked)
                SetHighlight(true, framesLeft - 1);
        });
}

DESCRIBE(QuestPanelTutorial)
{
    Base<TutorialBase>();
    FIELDS(TaskList, IsInited);
}
