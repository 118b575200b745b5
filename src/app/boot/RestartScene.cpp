#include "engine/scene/Scene.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

/// Clears everything away, even what would survive a scene load, and loads the present scene again.
class RestartScene : public Component {
    void OnFirstFrame() override
    {
        for (const auto& root : Scene::Roots()) {
            if (!GetTransform()->IsInside(root->GetTransform()))
                Destroy(root);
        }
    }

    void OnFrame() override
    {
        if (_isLoadingScene || Scene::Roots().size() != 1)
            return;
        _isLoadingScene = true;
        Log::Info("RestartScene NOW!");
        Scene::Load(Scene::Name());
    }

    bool _isLoadingScene = false;
};

DESCRIBE(RestartScene)
{
    Base<Component>();
}
