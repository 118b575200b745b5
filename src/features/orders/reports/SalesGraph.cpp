#include "features/orders/reports/SalesGraph.h"

#include "engine/scene/SceneObject.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "runtime/reflection/Describe.h"

namespace {

/// So that a day without sales has its place.
constexpr int LeastHeight = 6;

}

void SalesGraph::GenerateGraph(std::span<const std::string> tags, std::span<const int> values, bool withCrown,
                               bool highlightToday)
{
    if (values.empty() || values.size() != SalesGraphBars.size() || tags.size() != values.size())
        return;
    const auto best = std::ranges::max_element(values);
    for (std::size_t day = 0; day < values.size(); ++day) {
        const SalesGraphBar& bar = *SalesGraphBars[day];
        const int height = *best > 0 ? static_cast<int>(std::int64_t{values[day]} * FullHeight / *best) : 0;
        bar.LabelTag->SetText(tags[day]);
        bar.LabelValue->SetText(values[day] > 0 ? std::to_string(values[day]) : "");
        bar.ImageCrown->GetObject()->SetActive(withCrown && *best > 0 && &values[day] == &*best);
        if (highlightToday && day + 1 < values.size())
            bar.ImageBar->SetColor(Ui::Theme::ColorOf("blush"));
        Tweens::Integer(LeastHeight, std::max(height, LeastHeight), 0.6f,
                        Weak(bar.ImageBar.Get(), &Ui::Sprite::SetHeight));
    }
}

DESCRIBE(SalesGraphBar)
{
    Base<Component>();
    FIELDS(LabelTag, LabelValue, ImageBar, ImageCrown);
}

DESCRIBE(SalesGraph)
{
    Base<Component>();
    FIELDS(SalesGraphBars, FullHeight);
}
