#include "engine/script/ScriptTargets.h"
#include "kits/widgets/EventSystem.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/drawing/Stage.h"

namespace Ui {
namespace {

constexpr float LeastVisibleAlpha = 0.01f;

/// Shows widgets and canvases to scripts.
class StageTargets : public ScriptTargetSource {
public:
    void Collect(std::vector<ScriptTarget>& targets) override
    {
        for (const StageItem& item : Stage::Get().Items()) {
            if (!item.Area || item.Actual.Alpha * (item.Drawn ? item.Drawn->Alpha() : 1) < LeastVisibleAlpha)
                continue;
            // A group without a size of its own is still there.
            const Rect whole = item.Actual.ToScreen(item.Area->LocalRect());
            const Rect area = Rect::FromMinMax(whole.Min(), Vector2::Max(whole.Max(), whole.Min() + Vector2::One))
                                  .Intersection(item.Actual.Clip);
            auto* label = dynamic_cast<Label*>(item.Drawn);
            if (!area.IsEmpty())
                targets.push_back({item.Owner, area, label ? label->PlainText() : std::string()});
        }
    }

    Handle<SceneObject> HitTest(Vector2 screenPoint) override { return EventSystem::ClickTargetAt(screenPoint); }
};

StageTargets stageTargets;

} // namespace
} // namespace Ui
