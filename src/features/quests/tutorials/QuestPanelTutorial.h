#pragma once

#include "features/quests/tutorials/TutorialBase.h"

class SceneObject;
class Transform;

/// Points at the go button of the first order's task once the dress-up tutorial is over.
class QuestPanelTutorial : public TutorialBase {
public:
    static constexpr int TaskElement40022GoBtnId = 40021;
    static constexpr auto TaskElement40022GoBtnClicked = "TaskElement40022GoBtnClicked";
    static constexpr auto QuestPanelTutorialFinished = "QuestPanelTutorialFinished";
    static constexpr auto DressupTutorialFinished = "DressupTutorialFinished";

    /// The rows of the task page lie under it.
    Handle<Transform> TaskList;
    bool IsInited = false;

    void Init(Ptr<::UserDataService> userDataService);
    void CheckAndShowNextTutorial(const std::string& target);
    void SetTaskElementGoBtnHighlight(bool active);

private:
    static constexpr int RowWaitFrames = 30;

    void SetHighlight(bool active, int framesLeft);

    Handle<SceneObject> _taskElementHighlightObject;
};
