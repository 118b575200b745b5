#pragma once

#include "engine/scene/Component.h"

#include <span>

namespace Ui {
class Label;
class Sprite;
}

class SalesGraphBar : public Component {
public:
    Handle<Ui::Label> LabelTag, LabelValue;
    Handle<Ui::Sprite> ImageBar, ImageCrown;
};

/// A bar for each day, the last of them today.
class SalesGraph : public Component {
public:
    std::vector<Handle<SalesGraphBar>> SalesGraphBars;
    /// Of the best day's bar.
    int FullHeight = 180;

    /// The crown goes to the earliest of the highest bars. Lists of another length than the bars' draw nothing.
    void GenerateGraph(std::span<const std::string> tags, std::span<const int> values, bool withCrown,
                       bool highlightToday);
};
