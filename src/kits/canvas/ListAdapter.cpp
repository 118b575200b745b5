/*
 * Binds a few holders to the items in view and moves them on as the list scrolls. The late frame
 * initialises once, then calls Refresh when the items, the size or the scrolled distance have
 * changed. Refresh runs BindVisible until the slots settle; holders that leave the view go to
 * _spare and are taken from there before new ones are made. The geometry methods work along and
 * across the scroll direction, and Oriented turns their results into widths and heights. Binding
 * and signals run foreign code, so IsDestroyed is asked after them.
 */
#include "kits/canvas/ListAdapter.h"

#include "kits/canvas/ListArea.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/SpringPanel.h"
#include "runtime/Numbers.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Canvas {
namespace {

constexpr float SpringStrength = 10;
/// Binding a cell of a packed grid may move the others, and bring more into view.
constexpr int MostPasses = 8;

} // namespace

// Looked up at the first use and kept, as the geometry asks for it often.
ListArea& ListAdapter::List() const
{
    if (!_list)
        _list = GetComponent<ListArea>();
    if (!_list)
        throw StateError("The adapter on {} needs a <List>", Owner().Path());
    return *_list;
}

Handle<Ui::ScrollView> ListAdapter::GetScrollView() const
{
    return GetComponent<Ui::ScrollView>();
}

// Swapping twice gives the first size back, so the same call converts in both directions.
Vector2 ListAdapter::Oriented(Vector2 size) const
{
    return _vertical ? Vector2{size.Y, size.X} : size;
}

Vector2 ListAdapter::Gap() const
{
    return Oriented(List().Gap);
}

float ListAdapter::Breadth() const
{
    return Oriented(Area().Size() - Area().Rules().Padding.Sum()).Y;
}

// Grows as the list scrolls on: the content then moves up, towards positive y, or left, towards
// negative x.
float ListAdapter::ScrolledDistance() const
{
    const Vector2 position = GetTransform()->LocalPosition().XY();
    return _vertical ? position.Y : -position.X;
}

Rect ListAdapter::SlotOf(int index)
{
    const int lanes = Lanes();
    const float stride = (Breadth() + Gap().Y) / static_cast<float>(lanes);
    return {static_cast<float>(index / lanes) * (_itemSize.X + Gap().X),
            std::floor(static_cast<float>(index % lanes) * stride), _itemSize.X, std::floor(stride - Gap().Y)};
}

std::pair<int, int> ListAdapter::ItemsBetween(float start, float end)
{
    const float stride = _itemSize.X + Gap().X;
    const auto firstOf = [&](int line) {
        return Saturate(std::clamp<std::int64_t>(std::int64_t{line} * Lanes(), 0, _count));
    };
    return {firstOf(RoundDown(start / stride)), firstOf(RoundUp(end / stride))};
}

float ListAdapter::ContentLength()
{
    return _count > 0 ? SlotOf(_count - 1).XMax() : 0;
}

int ListAdapter::MostLinesInSight() const
{
    // A view of length L over lines of stride s meets at most RoundUp(L / s) + 1 of them.
    const float stride = _itemSize.X + Gap().X;
    return stride > 0 ? RoundUp(Oriented(Area().Size()).X / stride) + 1 : 0;
}

std::vector<Ptr<ItemHolder>> ListAdapter::VisibleHolders() const
{
    std::vector<Ptr<ItemHolder>> holders;
    for (const auto& [index, holder] : _visible)
        holders.push_back(holder);
    return holders;
}

Ptr<ItemHolder> ListAdapter::HolderOf(int index) const
{
    const auto found = _visible.find(index);
    return found == _visible.end() ? Ptr<ItemHolder>() : found->second;
}

// Before initialisation this just records the count; Initialize does the first Refresh.
void ListAdapter::ResetItems(int count)
{
    _count = count;
    _stale = true;
    ForgetSlots();
    if (_initialized)
        Refresh();
}

void ListAdapter::ScrollTo(int index, float place, bool smoothly)
{
    // Kept until Initialize has measured the list, which then jumps there even if a smooth scroll
    // was asked for.
    if (!_initialized)
        _wantedItem = {index, place};
    if (!_initialized || _count == 0)
        return;
    const Rect slot = SlotOf(std::clamp(index, 0, _count - 1));
    const float view = Oriented(Area().Size() - Area().Rules().Padding.Sum()).X;
    // The place shares out the room that the item leaves in the view: a slot at 1000 of length 100
    // in a view of 500 at place 0.5 gives 1000 - 400 * 0.5 = 800. The inner maximum keeps the
    // upper bound from falling below 0 when the content is shorter than the view.
    const float distance =
        std::clamp(slot.X - (view - slot.Width) * place, 0.0f, std::max(ContentLength() - view, 0.0f));
    const Vector2 position = _vertical ? Vector2{0, distance} : Vector2{-distance, 0};
    GetScrollView()->StopMovement();
    if (smoothly) {
        Ui::SpringPanel::Begin(GetObject(), Vector3::From(position), SpringStrength);
        return;
    }
    GetScrollView()->SetContentPosition(position);
    Refresh();
}

void ListAdapter::OnLateFrame()
{
    if (!_initialized)
        return Initialize();
    // A new size changes the breadth, and with it the measure of the template, so this comes
    // before Refresh.
    if (Area().Size() != _shownSize)
        MeasureItem();
    if (_stale || Area().Size() != _shownSize || ScrolledDistance() != _shownDistance)
        Refresh();
    if (!IsDestroyed())
        OnUpdated();
}

// The order matters: the area must have its size before the template is measured against it. The
// flag is set before the signal, so that a handler's ResetItems or ScrollTo takes effect at once.
void ListAdapter::Initialize()
{
    _vertical = GetScrollView()->CanMoveVertically();
    GetScrollView()->DragStarted.Add(this, &ListAdapter::OnBeginDrag);
    Area().UpdateNow();
    MeasureItem();
    _initialized = true;
    Initialized.Raise();
    if (IsDestroyed())
        return;
    Refresh();
    if (const auto wanted = std::exchange(_wantedItem, std::nullopt))
        ScrollTo(wanted->first, wanted->second);
}

void ListAdapter::MeasureItem()
{
    Ui::RectTransform& item = *List().ItemTemplate->GetOrAddComponent<Ui::RectTransform>();
    // At least one unit each way, so that an empty template without a gap does not make the stride
    // zero, by which ItemsBetween divides.
    _itemSize = Vector2::Max(Oriented(item.Measure(_vertical ? Breadth() : Ui::Unbounded)), Vector2::One);
    ForgetSlots();
}

void ListAdapter::Refresh()
{
    // A holder that changes the items while it is bound leaves them stale, for the next pass.
    if (std::exchange(_refreshing, true))
        return;
    // Clears the flag on the early return and on an exception too; otherwise no later Refresh
    // would run.
    const ScopeExit done([this] { _refreshing = false; });
    for (int pass = 0; pass < MostPasses; ++pass) {
        List().SetContentLength(ContentLength());
        if (_stale && !GetScrollView()->IsDragging())
            GetScrollView()->RestrictWithinBounds(true);
        const bool moved = BindVisible();
        if (IsDestroyed())
            return;
        if (!moved && !_stale)
            break;
    }
    // Placed again, as a later binding may have moved the slots of earlier holders. If the passes
    // ran out while the items were shrinking, a holder can still have an index past the end, for
    // which there is no slot.
    for (const auto& [index, holder] : _visible) {
        if (index < _count)
            Place(*holder);
    }
    for (int made = static_cast<int>(_visible.size() + _spare.size()); made < std::min(HoldersAhead(), _count); ++made)
        _spare.push_back(MakeHolder());
    // Switched off after the passes, so a holder let go and taken up again within them is not
    // turned off in between.
    for (const Ptr<ItemHolder>& holder : _spare)
        holder->Root->SetActive(false);
    _shownSize = Area().Size();
    _shownDistance = ScrolledDistance();
}

bool ListAdapter::BindVisible()
{
    const Ui::Insets& padding = Area().Rules().Padding;
    // Slots are counted from inside the padding: unscrolled, with 20 of padding on top, the view
    // starts at -20.
    const float start = ScrolledDistance() - (_vertical ? padding.Top : padding.Left);
    const auto [first, end] = ItemsBetween(start, start + Oriented(Area().Size()).X);
    // Cleared before binding, so that a ResetItems made by UpdateHolder sets it anew; that ends
    // the loop below and leaves the rest to the next pass.
    const bool rebinds = std::exchange(_stale, false);
    std::erase_if(_visible, [&, first = first, end = end](const auto& entry) {
        const bool gone = entry.first < first || entry.first >= end;
        if (gone)
            _spare.push_back(entry.second);
        return gone;
    });

    bool moved = false;
    for (int index = first; index < end && !_stale; ++index) {
        Ptr<ItemHolder> holder = HolderOf(index);
        if (holder && !rebinds)
            continue;
        // Entered in _visible before it is bound, so HolderOf finds it from within UpdateHolder.
        if (!holder)
            holder = _visible[index] = TakeHolder();
        holder->ItemIndex = index;
        Place(*holder);
        UpdateHolder(*holder);
        if (IsDestroyed())
            return false;
        // A stale list is not asked, as the index may be gone. TakeSizeOf stands on the left of
        // the "or" so that it is still called once something has moved.
        moved = (!_stale && TakeSizeOf(*holder)) || moved;
    }
    return moved;
}

Ptr<ItemHolder> ListAdapter::TakeHolder()
{
    if (!_spare.empty()) {
        const Ptr<ItemHolder> holder = _spare.back();
        _spare.pop_back();
        holder->Root->SetActive(true);
        return holder;
    }
    return MakeHolder();
}

// The root must be in place before CollectViews, which looks to it.
Ptr<ItemHolder> ListAdapter::MakeHolder()
{
    const Ptr<ItemHolder> holder = CreateHolder();
    holder->Root = List().AddChild(List().ItemTemplate);
    holder->CollectViews();
    return holder;
}

void ListAdapter::Place(const ItemHolder& holder)
{
    const Rect slot = SlotOf(holder.ItemIndex);
    const Rect inner = Area().Rules().Padding.Inside(Area().LocalRect());
    const Vector2 offset = Oriented(slot.Min());
    const Vector2 size = Oriented(slot.Size());
    // Offsets run down from the top while y runs up. With an inner top of 500, an offset of 100
    // and a height of 50, the rectangle starts at y = 350.
    Ui::RectTransform::Of(*holder.Root)->Place({inner.X + offset.X, inner.YMax() - offset.Y - size.Y, size.X, size.Y});
}

} // namespace Canvas

DESCRIBE(Canvas::ListAdapter)
{
    Base<Ui::Element>();
    FIELDS(PreFetchedItemsCount, TotalCapacity);
}
