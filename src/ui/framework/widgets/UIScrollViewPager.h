#pragma once

#include "engine/scene/SceneObject.h"

namespace Ui {
class ScrollView;
}

/// Snaps a scroll view to whole pages when a drag ends; a flick turns the page even after a short drag.
class UIScrollViewPager : public Component {
public:
    /// Unless set, the nearest one around this object.
    Handle<Ui::ScrollView> UIScrollViewPanel;
    /// When set, its children are the pages, and there are no more.
    Handle<SceneObject> Container;
    /// An axis without a size does not page.
    Vector2 PageSize;
    Vector2 CurrentPage;
    /// The described method that is called with each new page, on the receiver or else on this object.
    Handle<SceneObject> EventReceiver;
    std::string FunctionName;

    void MoveToPage(Vector2 targetPage);

protected:
    void OnFirstFrame() override;

private:
    void OnDragFinished();
};
