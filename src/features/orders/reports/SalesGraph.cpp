/*
 * Draws daily sales as bars scaled to the best day, with a tag under each and at most one crown.
 */
#include "features/orders/reports/SalesGraph.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

void SalesGraph::GenerateGraph(std::span<const std::string> tags, std::span<const int> values, int crownIndex,
                               bool highlightToday)
{
    // Besides matching the lists to the bars, this keeps the maximum below from being read out of
    // an empty list.
    if (values.empty() || values.size() != SalesGraphBars.size() || tags.size() != values.size())
        return;
    const auto best = std::ranges::max_element(values);
    const int room = FullHeight - ReservedSpaceForCrown;
    const bool crowned = crownIndex >= 0 && crownIndex < static_cast<int>(values.size());
    for (std::size_t day = 0; day < values.size(); ++day) {
        const SalesGraphBar& bar = *SalesGraphBars[day];
        // With 150 of room and a best day of 200, a day of 50 gets 50 * 150 / 200 = 37, rounded
        // down. The product is taken in 64 bits so that large sales don't overflow, and a best of
        // 0 gives flat bars instead of a division by zero.
        const int height = *best > 0 ? static_cast<int>(std::int64_t{values[day]} * room / *best) : 0;
        bar.LabelTag->SetText(tags[day]);
        bar.ImageCrown->GetObject()->SetActive(crowned && *best > 0 && &values[day] == &*best);
        if (highlightToday && !Strings::Contains(Strings::ToLower(tags[day]), "today"))
            bar.ImageBar->SetColor(Ui::Theme::ColorOf("blush"));
        bar.ImageBar->SetHeight(height);
    }
}

DESCRIBE(SalesGraphBar)
{
    Base<Component>();
    FIELDS(LabelTag, ImageBar, ImageCrown);
}

DESCRIBE(SalesGraph)
{
    Base<Component>();
    FIELDS(SalesGraphBars, FullHeight, ReservedSpaceForCrown);
}
