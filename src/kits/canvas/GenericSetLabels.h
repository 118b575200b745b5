#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Ui {
class Label;
class RectTransform;
}

namespace Utils {

/// Fills a row of labels from a list of texts, in order: a level's number, a reward's amount.
class GenericSetLabels : public Component {
public:
    std::vector<Handle<Ui::Label>> texts;

    /// Each label below both counts takes its text; the labels beyond the texts keep theirs.
    void SetText(const std::vector<std::string>& args);
    /// Its own rectangle, looked up once.
    const Handle<Ui::RectTransform>& rectTransform();

private:
    Handle<Ui::RectTransform> _rectTransform;
};

} // namespace Utils
