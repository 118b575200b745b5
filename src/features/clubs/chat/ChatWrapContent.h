#pragma once

#include "engine/scene/Component.h"

namespace Ui {
class Panel;
class ScrollView;
}

/// On the container of the chat's rows: switches off the content of the rows that have scrolled out of the clipping
/// panel above it, and on again that of those that come back, whenever the list moves. A row keeps its size, and one
/// that is being pressed stays on.
class ChatWrapContent : public Component {
public:
    /// Of the child last measured, along the scrolling axis.
    int ItemSize = 0;
    bool cullContent = true;

    /// Finds the clipping panel and its scroll view, and tells whether the list scrolls one way.
    bool CacheScrollView();
    void WrapContent();
    /// Half the summed sizes of the children, counted again only when their number changed.
    float TotalSize();

protected:
    void OnCreate() override;

private:
    bool IsPressed(const Handle<Transform>& child) const;
    static void SetShown(const Handle<Transform>& child, bool shown);

    Handle<Ui::Panel> mPanel;
    Handle<Ui::ScrollView> mScroll;
    bool mHorizontal = false;
    float _LastSize = 0;
    int _LastChildCount = 0;
};
