/*
 * Shows short-lived cards on the menu for tasks that have just moved on. Once the season runs, the
 * controller component listens to task progress and keeps a snapshot of each step on the main
 * thread; every Period it may turn one snapshot into a card, provided that characters are on show.
 * The card fills itself in, fades in and out, and destroys its own object.
 */
#include "features/seasonpass/SeasonPassProgressIndicator.h"

#include "bundles/AtlasManager.h"
#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonTaskData.h"
#include "features/seasonpass/SeasonTasksController.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/canvas/Image.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include "simulation/CharacterService.h"
#include <algorithm>

namespace SeasonPass {

namespace {
/// The card's well for the icon, its plate's size: the card is a line of the menu bar, and a mark any larger would
/// stand out over its text and below its edge.
constexpr int IconWell = 40;
}

// Scales a mark so that its longer side fills the well and its proportions stay: 200 by 100
// becomes 40 by 20, and 50 by 100 becomes 20 by 40.
void SeasonPassProgressIndicator::FitBrandMark(Canvas::Image& icon)
{
    // Must come first, so that the sides read next are the picture's own and not those of an
    // earlier fit.
    icon.SetNativeSize();
    const float width = static_cast<float>(icon.Width()), height = static_cast<float>(icon.Height());
    // An image without a size would divide by zero below.
    if (width <= 0 || height <= 0)
        return;
    if (width > height)
        icon.SetDimensions(IconWell, RoundAway(IconWell * height / width));
    else
        icon.SetDimensions(RoundAway(IconWell * width / height), IconWell);
}

void SeasonPassProgressIndicator::Init(const std::string& text, int current, int total, const std::string& thumb,
                                       Color imageColor)
{
    TaskText->SetText(text);
    TaskCurrentRequirement->SetText(std::to_string(current));
    TaskRequirement->SetText(std::to_string(total));
    TextureTaskIcon->SetColor(imageColor);
    // Hidden until the picture is there, so the card never shows an empty or stale icon.
    TextureTaskIcon->GetObject()->SetActive(false);
    // Told from the thumbnail's name in any case; only these are refitted, other icons keep the
    // card's own size.
    const bool isBrand = Strings::ToLower(thumb).find("brand") != std::string::npos;
    _imageBind.TargetAtlas = AtlasManager::Instance()->MainUIAtlas;
    _imageBind.OnValueChanged(TextureTaskIcon, Value::From(thumb),
                              [imageColor, isBrand](const Handle<Object>& image, const Value&) {
                                  if (const auto shown = image.As<Canvas::Image>()) {
                                      shown->SetColor(imageColor);
                                      shown->GetObject()->SetActive(true);
                                      if (isBrand)
                                          FitBrandMark(*shown);
                                  }
                              });
    // In, a moment to read, and out.
    CanvasGroup->SetAlpha(0);
    // The card lives 0.25 + 1.6 + 0.35 = 2.2 seconds. Weak covers a card destroyed before that, as
    // OnDisable does.
    Tweens::Sequence()
        .Append(Tweens::Fade(CanvasGroup, 1.0f, 0.25f))
        .AppendInterval(1.6f)
        .Append(Tweens::Fade(CanvasGroup, 0.0f, 0.35f))
        .AppendCallback(Weak(this, [this] { Kill(); }));
}

void SeasonPassProgressIndicator::Kill()
{
    Destroy(GetObject());
}

void SeasonPassProgressIndicator::OnDestroy()
{
    _imageBind.OnUnRegister(TextureTaskIcon);
}

void SeasonPassProgressIndicatorController::OnCreate()
{
    CardTemplate->GetObject()->SetActive(false);
    // Waits for the season, since the task controller may not be there before it runs.
    SeasonPassController::Instance()->OnInitialzed(Weak(this, [this] {
        if (const auto tasks = SeasonPassController::Instance()->TaskController)
            // A task may move on any thread; its card is added on the main one, which shows none once the game quits.
            _progress = tasks->OnTaskProgress.Subscribe(this, [this](const Ptr<SeasonTaskData>& task) {
                if (const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance())
                    dispatcher->EnqueueOnMainThread(Weak(this, [this, task] { Add(task); }));
            });
    }));
}

void SeasonPassProgressIndicatorController::Add(const Ptr<SeasonTaskData>& task)
{
    // Copies the figures now, so a card shown later tells of this step even if the task has moved
    // on since.
    _dataList.push_back({.Text = task->Title(),
                         .Thumb = task->Thumbnail(),
                         .Current = task->currentCount(),
                         .Total = task->amount(),
                         .ImgeColor = task->ThumbnailColor()});
}

void SeasonPassProgressIndicatorController::OnFrame()
{
    _dt += Time::Delta();
    if (_dt < Period)
        return;
    // Reset before the checks below, so a turn with nothing to show also waits a full Period for
    // the next.
    _dt = 0;
    const auto game = GameController::Instance();
    // While nobody is on show the snapshots stay queued.
    const bool peopleShown = game && game->CharacterService && game->CharacterService->IsShowingChataracter;
    if (_dataList.empty() || !peopleShown)
        return;
    // Taken from the back, so the newest step shows first: A, B, C come out as C, B, A. It is a
    // copy because pop_back would leave a reference dangling.
    const IndicatorData data = _dataList.back();
    _dataList.pop_back();
    const auto card = Instantiate(CardTemplate->GetObject(), Grid->GetTransform());
    card->SetName("SeasonProgressCard");
    card->SetActive(true);
    card->GetTransform()->SetAsFirstSibling();
    card->GetComponent<SeasonPassProgressIndicator>()->Init(data.Text, data.Current, data.Total, data.Thumb,
                                                            data.ImgeColor);
}

void SeasonPassProgressIndicatorController::OnDisable()
{
    // Clears the cards still on show but spares the template, without which no further card could
    // be made. Snapshots not yet shown are kept.
    for (const auto& child : Grid->GetTransform()->Children())
        if (child->GetObject()->IsActiveSelf() && child->GetObject() != CardTemplate->GetObject())
            Destroy(child->GetObject());
}

}

DESCRIBE(SeasonPass::SeasonPassProgressIndicator)
{
    Base<Component>();
    FIELDS(TextureTaskIcon, TaskText, TaskCurrentRequirement, TaskRequirement, CanvasGroup);
}

DESCRIBE(SeasonPass::SeasonPassProgressIndicatorController)
{
    Base<Component>();
    FIELDS(Grid, CardTemplate, Period);
}
