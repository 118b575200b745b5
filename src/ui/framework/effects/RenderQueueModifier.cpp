#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"

/// Draws the models and particles on and under its object just over or under a widget. Left to their own queue,
/// particles among widgets would be drawn with the widgets' first draw call, under every widget of a later one.
class RenderQueueModifier : public Component {
public:
    enum class RenderType { Front, Back };

    Handle<Ui::Widget> Target;
    RenderType Type = RenderType::Front;

private:
    // From its first frame, so that the models are never drawn a step in the wrong order. The models are those on
    // and under it at that frame.
    void OnFirstFrame() override
    {
        _renderers = GetComponentsInChildren<Renderer>();
        Update();
    }
    void OnFixedStep() override { Update(); }
    void Update()
    {
        const auto widgetQueue = Target ? Target->RenderQueue() : std::nullopt;
        if (!widgetQueue)
            return;
        const int queue = *widgetQueue + (Type == RenderType::Front ? 1 : -1);
        if (std::exchange(_lastQueue, queue) == queue)
            return;
        for (const auto& renderer : _renderers) {
            if (!renderer)
                continue;
            if (const auto particles = renderer.As<ParticleSystem>()) {
                particles->Queue = queue;
                continue;
            }
            for (const auto& material : renderer->OwnMaterials())
                material->SetRenderQueue(queue);
        }
    }

    std::vector<Handle<Renderer>> _renderers;
    int _lastQueue = 0;
};

DESCRIBE_ENUM(RenderQueueModifier::RenderType, Front, Back)

DESCRIBE(RenderQueueModifier)
{
    Base<Component>();
    FIELDS(Target);
    Field("Type", &RenderQueueModifier::Type);
}
