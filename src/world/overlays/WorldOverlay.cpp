#include "world/overlays/WorldOverlay.h"

#include "app/GameController.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "kits/widgets/Widget.h"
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

void KeepClearOfTheTop(const Component& overlay, const Handle<Transform>& top, const Handle<Transform>& base)
{
    // Above this share of the screen's height a bubble of a few rows has no room left over it.
    constexpr float HighestMarker = 0.68f;
    const auto follow = overlay.GetComponent<UIFollow>();
    const auto widget = overlay.GetComponent<Ui::Widget>();
    const auto camera = Camera::Main();
    if (!follow || !top || !widget || !camera)
        return;
    const bool under = camera->WorldToViewportPoint(top->Position() + follow->Offset).Y > HighestMarker;
    follow->Target = under && base ? base : top;
    widget->SetPivot({widget->Pivot().X, under ? 1.0f : 0.0f});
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
