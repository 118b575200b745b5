#include "engine/physics/BoxCollider.h"
#include "engine/script/ScriptTargets.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventSystem.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/PointerHandler.h"
#include "kits/widgets/drawing/Stage.h"

#include <algorithm>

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

    /// A button takes a touch on what it shows, as its label, where nothing between could take the touch itself; a
    /// panel that only keeps touches from what lies behind it takes none for the widgets on it.
    bool TakesTouchFor(const SceneObject& hit, const SceneObject& inner) override
    {
        for (const Transform* node = &inner.TransformReference(); node && node->GetObject().Get() != &hit;
             node = node->ParentPointer())
            if (node->GetComponent<BoxCollider>())
                return false;
        if (const Handle<Button> button = hit.GetComponent<Button>(); button && !button->IsInteractable())
            return false;
        const auto handles = [](const Handle<Component>& component) {
            return component->IsEnabled() && dynamic_cast<PointerHandler*>(component.Get()) != nullptr;
        };
        return std::ranges::any_of(hit.GetComponents<Component>(), handles);
    }
};

StageTargets stageTargets;

} // namespace
} // namespace Ui
