#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "runtime/Signal.h"
#include "ui/framework/light/bindings/ImageBindAction.h"

#include <vector>

namespace Canvas {
class Image;
}
namespace Ui {
class Label;
class Panel;
}

namespace SeasonPass {

class SeasonTaskData;

/// A small card of the menu bar that tells of a season task's progress; it rises, stays a moment and goes.
class SeasonPassProgressIndicator : public Component {
public:
    Handle<Canvas::Image> TextureTaskIcon;
    Handle<Ui::Label> TaskText, TaskCurrentRequirement, TaskRequirement;
    /// Fades the card.
    Handle<Ui::Panel> CanvasGroup;

    void Init(const std::string& text, int current, int total, const std::string& thumb, Color imageColor);
    void Kill();
    /// A brand's mark keeps its own proportions in the card's well, filling it by its longer side.
    static void FitBrandMark(Canvas::Image& icon);

private:
    void OnDestroy() override;

    ImageBindAction _imageBind;
};

/// Shows a card for each progress of a season task, the newest first, one every 0.2 s, and only while the boutique's
/// people are on show; the others wait.
class SeasonPassProgressIndicatorController : public Component {
public:
    struct IndicatorData {
        std::string Text;
        std::string Thumb;
        int Current = 0;
        int Total = 0;
        Color ImgeColor;
    };

    Handle<SceneObject> Grid;
    Handle<SeasonPassProgressIndicator> CardTemplate;
    float Period = 0.2f;

    void Add(const Ptr<SeasonTaskData>& task);
    const std::vector<IndicatorData>& DataList() const { return _dataList; }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

    std::vector<IndicatorData> _dataList;
    float _dt = 0;
    Subscription _progress;
};

}
