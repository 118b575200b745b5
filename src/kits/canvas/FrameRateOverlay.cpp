/*
 * Counts frames over half-second spans of unscaled time and writes the average to a label in its
 * own overlay object.
 */
#include "kits/canvas/FrameRateOverlay.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "kits/widgets/Label.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace Canvas {
namespace {

constexpr float IntervalSeconds = 0.5f;

} // namespace

void FrameRateOverlay::OnEnable()
{
    _overlay = Instantiate(Resources::Require<SceneObject>("ui/FrameRate"));
    // The overlay outlasts scene changes, so `OnDisable` has to destroy it.
    _overlay->SurvivesSceneLoad = true;
    _label = _overlay->GetComponentInChildren<Ui::Label>();
}

void FrameRateOverlay::OnDisable()
{
    Destroy(_overlay);
}

void FrameRateOverlay::OnFrame()
{
    ++_frames;
    _seconds += Time::UnscaledDelta();
    // The exchanges read and clear both counters for the next span: 30 frames in 0.5 seconds show
    // "60 FPS".
    if (_seconds >= IntervalSeconds && _label)
        _label->SetText(fmt::format(
            "{} FPS", RoundAway(static_cast<float>(std::exchange(_frames, 0)) / std::exchange(_seconds, 0.0f))));
}

} // namespace Canvas

DESCRIBE(Canvas::FrameRateOverlay)
{
    Base<Component>();
}
