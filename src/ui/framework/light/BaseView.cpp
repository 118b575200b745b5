/*
 * Runs a light view from creation to closing. Creation makes the view model and subscribes to
 * ticks before Init; the first frame announces the view as open. Close plays the closing
 * animation, if there is one, and ends in FinalCloseView, which OnDestroy also reaches for a view
 * destroyed without closing.
 */
#include "ui/framework/light/BaseView.h"

#include "engine/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "foundation/common/SpawnPool.h"
#include "foundation/time/TimeManager.h"
#include "kits/widgets/Button.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/animation/AnimationProfile.h"
#include "ui/framework/light/UIViewController.h"

namespace newframework {

void BaseView::SetViewModel(Ptr<BaseViewModel> viewModel)
{
    _viewModel = std::move(viewModel);
    if (_viewModel)
        _viewModel->View = this;
}

void BaseView::OnCreate()
{
    if (OpenPanelAnimation)
        OpenPanelAnimation->PlayFirst();
    SetViewModel(CreateViewModel());
    // CreateViewModel must return a model, since it is used here unchecked. It hears of the
    // showing before Init runs.
    _viewModel->OnViewShowing();
    if (const auto time = TimeManager::Instance())
        _ticks = time->OnGameTimeTick.Subscribe(this, &BaseView::OnGameUpdate);
    else
        Log::Warning("GameManager not found. Ignoring view.OnViewUpdate");
    Init();
}

void BaseView::FinishInit()
{
    OnViewOpenned.Raise(this);
    UIViewController::Instance()->DoRegisteredOpenAction(this);
    OnFinishInit.Raise();
    // Read after the signals, whose listeners may already have closed the view and emptied it. The
    // local copy keeps the model alive through the call.
    if (const auto viewModel = _viewModel)
        viewModel->OnViewShowed();
    else
        Log::Warning("No ViewModel: {}", Name());
}

void BaseView::OnGameUpdate()
{
    if (const auto viewModel = _viewModel)
        viewModel->OnViewUpdate();
}

void BaseView::Close(std::function<void()> onClosed, bool cache)
{
    // A view bound for the pool does not count as closing, since it may be shown again.
    _closing = !cache;
    const auto finish = Weak(this, [this, onClosed, cache] { FinalCloseView(onClosed, cache, true); });
    // When no animation plays, the view closes at once. The weak binding makes a late end event
    // harmless once the view is gone.
    if (!ClosePanelAnimation || !ClosePanelAnimation->PlayFirst(finish))
        finish();
}

bool BaseView::Back()
{
    for (const auto& button : BackButtons) {
        if (button && button->GetObject()->IsActiveInHierarchy() && button->IsEnabled() && button->IsInteractable()) {
            button->OnClick();
            return true;
        }
    }
    return false;
}

void BaseView::OnDestroy()
{
    // No waiting popup is to open into a scene that is going.
    if (Application::IsQuitting())
        OnViewClosed.Clear();
    // The object is already being destroyed, so it is not despawned. After a full close this call
    // returns at once.
    FinalCloseView({}, false, false);
}

void BaseView::FinalCloseView(const std::function<void()>& onClosed, bool cache, bool deSpawn)
{
    if (_isClosed)
        return;
    // Set before the callbacks, so one that closes the view again does nothing. A cached view
    // stays open to a later close.
    _isClosed = !cache;
    // Last, so that the callbacks are given a view that still exists.
    const ScopeExit leave([&, object = GetObject()] {
        _viewModel = cache ? _viewModel : nullptr;
        if (deSpawn && object)
            SpawnPool::Instance()->DeSpawn(object, cache);
    });
    const auto controller = UIViewController::Instance();
    controller->Forget(this);
    if (!cache) {
        _ticks.Reset();
        UnregisterBind();
        if (onClosed)
            onClosed();
    }
    OnViewClosed.Raise(this);
    // Cleared for cached views too, so listeners of one showing do not hear the end of the next.
    OnViewClosed.Clear();
    controller->DoRegisteredCloseAction(this);
}

void BaseView::DelayFrame(int frame, std::function<void()> callBack)
{
    StartRoutine(CountFrames(frame, std::move(callBack)));
}

// The callback is taken by value because the routine outlives the call that started it. A count of
// 2 yields twice and then calls back; 0 or less never yields.
Routine BaseView::CountFrames(int frame, std::function<void()> callBack)
{
    for (int count = 0; count < frame; ++count)
        co_yield Nothing{};
    callBack();
}

}

DESCRIBE(newframework::BaseView)
{
    Base<NotifyPropertyBehaviour>();
    FIELDS(OpenPanelAnimation, ClosePanelAnimation);
    Mark(OptionalReferences{{"OpenPanelAnimation", "ClosePanelAnimation"}});
}
