#include "features/contests/ContestTipViewModel.h"

#include "engine/scene/Time.h"
#include "foundation/threading/UIThreadDispatcher.h"

#include <algorithm>

void ContestTipViewModel::Init(Parameters parameters)
{
    // A contest without a tip picture has nothing to show.
    if (parameters.TipImagePath.empty()) {
        CanClose = true;
        DoClose();
        return;
    }
    Title = parameters.Title;
    TipImagePath = parameters.TipImagePath;
    if (parameters.Duration <= 0)
        return;
    // The label shows the whole seconds left, from one more than asked for down to 1.
    const float total = static_cast<float>(parameters.Duration + 1);
    Counter = total;
    CanClose = false;
    Vessa::Threading::UIThreadDispatcher::Instance()->ExecuteOnMainThread(CountDown(total));
}

Routine ContestTipViewModel::CountDown(float total)
{
    // Measured from the start, not summed from frames: the dispatcher need not resume the wait every frame.
    const float start = Time::UnscaledSinceStart();
    float elapsed = 0;
    while (elapsed < total) {
        co_yield EndOfFrame{};
        elapsed = Time::UnscaledSinceStart() - start;
        Counter = std::max(0.0f, total - elapsed);
    }
    CanClose = true;
    DoClose();
}

void ContestTipViewModel::CloseViewModel()
{
    if (CanClose)
        DoClose();
}

bool ContestTipViewModel::DoClose()
{
    return BaseViewModel::DoClose();
}

void ContestTipViewModel::Dispose()
{
    if (std::exchange(_released, true))
        return;
    ReportToOpener();
    BaseViewModel::Dispose();
}
