/*
 * Sizes children along a row or column and places them one after another. Measure() and Arrange()
 * both go through SizesIn(), which takes widths first, as heights depend on them, and calls
 * Distribute() when the main axis has a finite length. Only Arrange() moves children and uses up a
 * repositioning request.
 */
#include "kits/widgets/LinearLayout.h"

#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Ui {
namespace {

float ShareBefore(Align align)
{
    return static_cast<float>(align) / 2;
}

bool Is(const RectTransform* item, int axis, Length::Kind kind)
{
    return item->Rules().Size.at(axis).Of == kind;
}

/// The length to which the longest must be cut so that all together lose `excess`.
float CutFor(std::vector<float> lengths, float excess)
{
    // Longest first, so each step asks whether cutting the first i + 1 to one length is enough.
    // For 100, 60 and 30 with an excess of 50, one alone would go to 50, below the next; two go to
    // 55, which is above 30, and 55 + 55 + 30 is the 140 wanted.
    std::ranges::sort(lengths, std::greater());
    float sum = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        sum += lengths[i];
        const float cut = (sum - excess) / static_cast<float>(i + 1);
        if (i + 1 == lengths.size() || cut >= lengths[i + 1])
            return std::max(std::floor(cut), 0.0f);
    }
    return 0;
}

} // namespace

float LinearLayout::Gaps(std::size_t count) const
{
    return count > 1 ? Gap[Axis()] * static_cast<float>(count - 1) : 0;
}

void LinearLayout::Distribute(const std::vector<RectTransform*>& items, std::vector<Vector2>& sizes, float room) const
{
    const int axis = Axis();
    float left = room - Gaps(items.size());
    float weights = 0;
    std::vector<float> yielding;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Is(items[i], axis, Length::Kind::Fill)) {
            weights += items[i]->Rules().Size.at(axis).Amount;
            continue;
        }
        // Fixed lengths use up room too, but only those that follow their content can be cut.
        left -= sizes[i][axis];
        if (Is(items[i], axis, Length::Kind::Content))
            yielding.push_back(sizes[i][axis]);
    }
    const float cut = left < 0 ? CutFor(std::move(yielding), -left) : Unbounded;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Length& length = items[i]->Rules().Size.at(axis);
        if (length.Of == Length::Kind::Fill)
            sizes[i][axis] = items[i]->Limit(axis, std::floor(std::max(left, 0.0f) * length.Amount / weights));
        else if (length.Of == Length::Kind::Content)
            sizes[i][axis] = items[i]->Limit(axis, std::min(sizes[i][axis], cut));
    }
}

std::vector<Vector2> LinearLayout::SizesIn(const std::vector<RectTransform*>& items, Vector2 room) const
{
    if (Endless)
        room[Axis()] = Unbounded;
    std::vector<Vector2> sizes(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        sizes[i].X = items[i]->WidthIn(room, Vertical && !items[i]->Rules().Across);
    // A row must settle its widths before the heights below are asked for.
    if (!Vertical && std::isfinite(room.X))
        Distribute(items, sizes, room.X);
    for (std::size_t i = 0; i < items.size(); ++i)
        sizes[i].Y = items[i]->HeightIn(room, sizes[i].X);
    if (Vertical && std::isfinite(room.Y))
        Distribute(items, sizes, room.Y);
    return sizes;
}

Vector2 LinearLayout::Measure(float availableWidth)
{
    const std::vector<RectTransform*> items = Items();
    const std::vector<Vector2> sizes = SizesIn(items, {availableWidth, Unbounded});
    const int axis = Axis();
    Vector2 total;
    total[axis] = Gaps(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // What merely stretches does not make the whole any wider than its content.
        const Vector2 size{std::min(sizes[i].X, items[i]->Measure(sizes[i].X).X), sizes[i].Y};
        total[axis] += size[axis];
        total[1 - axis] = std::max(total[1 - axis], size[1 - axis]);
    }
    return total;
}

void LinearLayout::Arrange(const Rect& inner)
{
    const std::vector<RectTransform*> items = Items();
    const std::vector<Vector2> sizes = SizesIn(items, inner.Size());
    // Taken once before the loop, so that one request holds for every child.
    const bool requested = TakeRequest();
    const int axis = Axis();
    float left = inner.Size()[axis] - Gaps(items.size());
    for (const Vector2 size : sizes)
        left -= size[axis];

    // From the upper left corner, with y down.
    Vector2 offset;
    // Without Endless, a negative rest shifts a centred row so that it overhangs both ends alike.
    // With it the content starts at the edge.
    offset[axis] = std::floor((Endless ? std::max(left, 0.0f) : left) * ShareBefore(Justify));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Vector2 size = sizes[i];
        offset[1 - axis] = std::floor((inner.Size()[1 - axis] - size[1 - axis]) *
                                      ShareBefore(items[i]->Rules().Across.value_or(Across)));
        if (requested)
            items[i]->ForgetPlace();
        // Rectangles have their origin at the bottom left, hence the turn from y down to y up.
        items[i]->Place({inner.X + offset.X, inner.YMax() - offset.Y - size.Y, size.X, size.Y});
        offset[axis] += size[axis] + Gap[axis];
    }
}

} // namespace Ui

DESCRIBE(Ui::LinearLayout)
{
    Base<Ui::Layout>();
    FIELDS(Vertical, Justify, Across, Endless);
}
