#include "world/overlays/WorldOverlay.h"

#include "app/GameController.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"

namespace WorldOverlay {

Handle<SceneObject> Spawn(std::string_view name, Handle<Transform> target)
{
    const auto original = Resources::Load<SceneObject>(fmt::format("Views/WorldOverlay/{}", name));
    if (!original) {
        Faults::Report(fmt::format("There is no overlay named {}", name));
        return nullptr;
    }
    const auto camera = Scene::FindWithTag("WorldOverlayCamera");
    const auto root = camera ? camera->GetTransform()->Parent() : nullptr;
    const auto overlay = Instantiate(original, root);
    const auto follow = overlay->GetOrAddComponent<UIFollow>();
    follow->Target = std::move(target);
    follow->Init();
    return overlay;
}

std::string TagLine(const std::array<int, 6>& featureTagIds, const std::array<int, 3>& colorTagIds)
{
    const auto game = GameController::Instance();
    if (!game || !game->UserDataService)
        return {};
    const auto& player = game->UserDataService;
    return Strings::Trim(player->GetFeatureTagNames({featureTagIds.begin(), featureTagIds.end()}) + " " +
                         player->GetColorTagNames({colorTagIds.begin(), colorTagIds.end()}));
}

}
