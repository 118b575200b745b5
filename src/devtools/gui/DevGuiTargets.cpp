#include "devtools/gui/DevGui.h"
#include "devtools/gui/DevManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/ScriptTargets.h"

namespace {

/// The developer windows' buttons, toggles and fields, by the texts they show, all held by the host: they lie over
/// the game's interface, and a window takes a touch wherever it lies.
class DevGuiTargets : public ScriptTargetSource {
public:
    void Collect(std::vector<ScriptTarget>& targets) override
    {
        const Handle<SceneObject> host = Host();
        if (!host)
            return;
        for (const DevGui::ShownItem& item : DevGui::ShownItems())
            targets.push_back({host, item.Area, item.Text});
    }

    Handle<SceneObject> HitTest(Vector2 screenPoint) override
    {
        return DevGui::IsOverWindow(screenPoint) ? Host() : Handle<SceneObject>();
    }

    int Depth() const override { return 1; }

private:
    static Handle<SceneObject> Host()
    {
        const Handle<DevManager> host = DevManager::Instance();
        return host ? host->GetObject() : Handle<SceneObject>();
    }
} devGuiTargets;

}
