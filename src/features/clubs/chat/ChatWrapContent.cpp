#include "features/clubs/chat/ChatWrapContent.h"

#include "engine/scene/SceneObject.h"
#include "features/clubs/chat/ChatElementView.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Widget.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace {

/// The extent of a child's widget in the container's space: from its lowest to its highest point on the axis.
std::pair<float, float> Extent(const Transform& container, const Handle<Transform>& child, bool horizontal)
{
    const auto widget = child->GetObject()->GetComponent<Ui::Widget>();
    if (!widget)
        return {0, 0};
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const Vector3& corner : widget->Area().WorldCorners()) {
        const Vector3 local = container.InverseTransformPoint(corner);
        const float along = horizontal ? local.X : local.Y;
        low = std::min(low, along);
        high = std::max(high, along);
    }
    return {low, high};
}

}

void ChatWrapContent::OnCreate()
{
    CacheScrollView();
    WrapContent();
}

bool ChatWrapContent::CacheScrollView()
{
    mScroll = GetComponentInParent<Ui::ScrollView>();
    mPanel = mScroll ? mScroll->GetPanel() : GetComponentInParent<Ui::Panel>();
    if (mPanel) {
        mPanel->ClipMoved.Remove(this, &ChatWrapContent::WrapContent);
        mPanel->ClipMoved.Add(this, [this](const Handle<Ui::Panel>&) { WrapContent(); });
    }
    if (!mScroll)
        return false;
    if (mScroll->Direction == Ui::ScrollView::Movement::Horizontal)
        mHorizontal = true;
    else if (mScroll->Direction == Ui::ScrollView::Movement::Vertical)
        mHorizontal = false;
    else
        return false;
    return true;
}

float ChatWrapContent::TotalSize()
{
    const auto children = GetTransform()->Children();
    const int count = static_cast<int>(children.size());
    if (count == _LastChildCount)
        return _LastSize;
    float sum = 0;
    for (const auto& child : children) {
        const auto [low, high] = Extent(*GetTransform(), child, mHorizontal);
        sum += high - low;
    }
    _LastSize = sum / 2;
    _LastChildCount = count;
    return _LastSize;
}

void ChatWrapContent::SetShown(const Handle<Transform>& child, bool shown)
{
    // The layout gives no room to what is off, so a row keeps its place and size and switches off its content.
    const auto content = child->ChildCount() > 0 ? child->Child(0) : Handle<Transform>();
    if (!content || content->GetObject()->IsActiveSelf() == shown)
        return;
    if (const auto widget = child->GetObject()->GetComponent<Ui::Widget>(); widget && !shown)
        widget->SetHeight(std::max(widget->Height(), 1));
    content->GetObject()->SetActive(shown);
}

bool ChatWrapContent::IsPressed(const Handle<Transform>& child) const
{
    const auto row = child->GetObject()->GetComponent<ChatElementView>();
    return row && row->IsPressed();
}

void ChatWrapContent::WrapContent()
{
    TotalSize();
    if (!mPanel)
        return;
    // A list that culls nothing never learns that it shows an end, so it is never held within its panel.
    if (!cullContent) {
        if (mScroll)
            mScroll->RestrictWithinPanel = false;
        return;
    }
    const auto corners = mPanel->WorldCorners();
    const Vector3 first = GetTransform()->InverseTransformPoint(corners[0]);
    const Vector3 third = GetTransform()->InverseTransformPoint(corners[2]);
    const float start = mHorizontal ? std::min(first.X, third.X) : std::min(first.Y, third.Y);
    const float end = mHorizontal ? std::max(first.X, third.X) : std::max(first.Y, third.Y);

    const auto children = GetTransform()->Children();
    bool reachesAnEnd = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& child = children[i];
        const auto [low, high] = Extent(*GetTransform(), child, mHorizontal);
        ItemSize = Truncate(high - low);
        if (IsPressed(child))
            continue;
        // A row within one row's size of the view stays on, so that it is drawn before it scrolls in.
        const bool visible = start - static_cast<float>(ItemSize) < high && low < end + static_cast<float>(ItemSize);
        SetShown(child, visible);
        if (visible && (i == 0 || i + 1 == children.size()))
            reachesAnEnd = true;
    }
    if (mScroll)
        mScroll->RestrictWithinPanel = !mHorizontal && reachesAnEnd;
}

DESCRIBE(ChatWrapContent)
{
    Base<Component>();
    FIELDS(ItemSize, cullContent);
}
