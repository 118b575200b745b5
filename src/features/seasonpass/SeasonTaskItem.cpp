#include "features/seasonpass/SeasonTaskItem.h"

#include "bundles/AtlasManager.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/catalogue/Product.h"
#include "data/quests/Task.h"
#include "data/user/UserData.h"
#include "engine/templates/TemplateBuilder.h"
#include "features/quests/TaskNavigation.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassUI.h"
#include "features/seasonpass/SeasonTaskData.h"
#include "foundation/sound/SoundService.h"
#include "kits/canvas/HSVController.h"
#include "kits/canvas/Image.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Widget.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace SeasonPass {

namespace {

/// The quests' own colour, under a white icon.
constexpr Color LilacPlate = Color::FromHex(0x9B7FD1);

using enum DB::TaskCode;

/// A recount can take a task past its target in one step (nine pieces worn at once for three), and it shows so.
std::string ProgressText(int current, int target)
{
    return fmt::format("{0} / {1}", current, target);
}

bool Has(std::initializer_list<DB::TaskCode> types, DB::TaskCode type)
{
    return std::ranges::find(types, type) != types.end();
}

/// The row's well for the icon, the plate's size.
constexpr float IconWell = 52;

/// A brand's mark at its picture's own size, brought down to the row's well when it is larger.
void FitBrandMark(Canvas::Image& icon)
{
    icon.SetNativeSize();
    const float width = static_cast<float>(icon.Width()), height = static_cast<float>(icon.Height());
    if (width <= 0 || height <= 0)
        return;
    if (const float scale = IconWell / std::max(width, height); scale < 1)
        icon.SetDimensions(static_cast<int>(std::round(width * scale)), static_cast<int>(std::round(height * scale)));
}

std::string BoutiqueTitle(std::string name)
{
    constexpr std::string_view Seasonal = " (Seasonal)";
    if (const auto at = name.find(Seasonal); at != std::string::npos)
        name.erase(at, Seasonal.size());
    return name;
}

}

void SeasonTaskItem::OnCreate()
{
    GoBtn->Clicked.Add(this, [this] { OnPressGo(); });
    if (CheatBtn)
        CheatBtn->Clicked.Add(this, [this] { OnPressCheat(); });
}

void SeasonTaskItem::Setup(const Ptr<SeasonTaskData>& task, SeasonPassUI* parent)
{
    _taskData = task;
    _parent = parent;
    GetObject()->SetActive(true);
    TitleCaption->SetText(task->Title());
    if (KindCaption)
        KindCaption->SetText(task->isDailyTask ? "Daily" : "Ongoing");
    ShowProgress();
    RewardsCaption->SetText(std::to_string(task->XP));

    const DB::TaskCode type = task->TaskTypeEnum();
    const std::string thumbnail = task->Thumbnail();
    IconBackground->SetActive(!Has({DressupTag, StockProductTag, PlaceFurnitureTag}, type) &&
                              thumbnail.find("Category") == std::string::npos && thumbnail != "fashion_group");
    Icon->GetObject()->SetActive(false);
    // The group sprite is drawn in the season's dark colour whatever the task's type would give it.
    const auto season = SeasonPassController::Instance();
    const auto seasonData = season->seasonPassData ? season->seasonPassData->seasonData : nullptr;
    Color tint = task->ThumbnailColor();
    // The season's dark colour reads as the panel's own dark colour; a season that names none leaves white icons white.
    if (seasonData && tint != Color::White && tint == seasonData->ThemeColorDark() && _parent && _parent->HSVController)
        tint = _parent->HSVController->DarkColor;
    if (thumbnail == "fashion_group" && seasonData)
        tint = seasonData->ThemeColorDark();
    // A white icon stands on the quests' lilac; one in the season's colour on a pale wash of that colour, where it
    // reads.
    if (const auto plate = IconBackground->GetComponent<Ui::Widget>())
        plate->SetColor(tint == Color::White ? LilacPlate : Color::Lerp(tint, Color::White, 0.85f));
    // The icon shows once its picture is in place, in the task's colour; a brand's mark at its own size.
    const bool brand = Strings::ToLower(thumbnail).find("brand") != std::string::npos;
    _imageBind.TargetAtlas = AtlasManager::Instance()->MainUIAtlas;
    _imageBind.OnValueChanged(Icon, Value::From(thumbnail.empty() ? std::string("quest") : thumbnail),
                              [tint, brand](const Handle<Object>& image, const Value&) {
                                  if (const auto shown = image.As<Canvas::Image>()) {
                                      shown->SetColor(tint);
                                      if (brand)
                                          FitBrandMark(*shown);
                                      shown->GetObject()->SetActive(true);
                                  }
                              });

    const bool boutiqueBound = task->IsRequireBoutique();
    BoutiqueContainer->SetActive(boutiqueBound);
    if (boutiqueBound) {
        const auto player = UserDataService::Instance();
        if (const auto boutique = player ? player->GetBoutique(task->BoutiqueId()) : nullptr) {
            BoutiqueName->SetText(BoutiqueTitle(boutique->BoutiqueName));
            // The boutique's picture shows once it is in place.
            BoutiqueIcon->GetObject()->SetActive(false);
            _boutiqueImageBind.OnValueChanged(BoutiqueIcon, Value::From(boutique->ShopThumbnailPath()),
                                              [](const Handle<Object>& image, const Value&) {
                                                  if (const auto shown = image.As<Canvas::Image>())
                                                      shown->GetObject()->SetActive(true);
                                              });
        }
    }

    // A gift pays from the cell; any other task sends the player where it is done.
    const bool gift = type == Give;
    const bool done = task->isDone();
    // A gift that would not count spends nothing, so its button is not offered.
    GoBtn->GetObject()->SetActive(!done && (!gift || season->WouldCountGive()));
    GoLabel->SetText(gift ? fmt::format("Give {}", task->amount()) : "Go");
    GoIcon->GetObject()->SetActive(gift);
    if (gift)
        GoIcon->SetSpriteName(task->VariableY == 2 ? "gem" : "coin");
    if (CheatBtn) {
        const auto player = UserDataService::Instance();
        CheatBtn->GetObject()->SetActive(player && player->UserData()->IsCheating);
    }
    ProgressStagepiece->SetActive(!done);
    CompleteStagepiece->SetActive(done);
    CompleteVFX->SetActive(false);
}

void SeasonTaskItem::ShowProgress()
{
    ShowProgress(_taskData->currentCount());
}

void SeasonTaskItem::ShowProgress(int current)
{
    const int target = _taskData->amount();
    ProgressCaption->SetText(ProgressText(current, target));
    ProgressFill->SetValue(target > 0 ? std::clamp(static_cast<float>(current) / target, 0.0f, 1.0f) : 1.0f);
}

void SeasonTaskItem::ResetProgressTexts()
{
    ProgressStagepiece->SetActive(true);
    CompleteStagepiece->SetActive(false);
    CompleteVFX->SetActive(false);
    ProgressCaption->SetText(ProgressText(0, _taskData->amount()));
    ProgressFill->SetValue(0);
}

void SeasonTaskItem::AnimateComplete(float showDelay)
{
    ResetProgressTexts();
    const int target = _taskData->amount();
    Tweens::Float(0, 1, AnimationCompleteDuration,
                  Weak(this,
                       [this, target](float x) {
                           ProgressCaption->SetText(
                               ProgressText(static_cast<int>(std::ceil(x * static_cast<float>(target))), target));
                           ProgressFill->SetValue(x);
                       }))
        .SetDelay(showDelay)
        .OnComplete(Weak(this, [this] {
            if (const auto game = GameController::Instance(); game && game->SoundService)
                game->SoundService->PlaySoundEffect("QuestComplete");
            ProgressStagepiece->SetActive(false);
            CompleteStagepiece->SetActive(true);
            CompleteVFX->SetActive(true);
        }));
}

void SeasonTaskItem::AnimateHide()
{
    Tweens::Fade(CanvasGroup, 0.0f, 0.5f).OnComplete(Weak(this, [this] {
        GetObject()->SetActive(false);
        CanvasGroup->SetAlpha(1);
    }));
}

void SeasonTaskItem::OnPressCheat()
{
    Log::Info("_CHEATOnPressTaskDone");
    const auto season = SeasonPassController::Instance();
    const int left = _taskData->amount() - _taskData->currentCount() - 1;
    season->ProgressTasks(_taskData, left > 1 ? left : 1);
    if (_taskData->isDone())
        season->HasSeasonTaskUpdated = true;
    else
        ShowProgress();
}

void SeasonTaskItem::OnPressGo()
{
    if (!_taskData)
        return;
    if (_taskData->TaskTypeEnum() == Give) {
        // The panel stays open and shows the tasks again, whether or not the gift could be paid.
        const auto season = SeasonPassController::Instance();
        season->GiveForTask(_taskData);
        season->HasSeasonTaskUpdated = true;
        return;
    }
    if (!_parent)
        return;
    // The cell goes with the panel: what comes after holds the task alone.
    _parent->OnViewClosed.Add([task = _taskData](const Handle<newframework::BaseView>&) {
        if (const auto game = GameController::Instance())
            game->Delay(0.5f, [task] { GoBtnAction(task); });
    });
    _parent->GoBack();
}

void SeasonTaskItem::GoBtnAction(const Ptr<SeasonTaskData>& task)
{
    if (!task)
        return;
    const DB::TaskCode type = task->TaskTypeEnum();
    // A random stocking task keeps the item it drew; the order screen opens on that item's product.
    int drawn = 0;
    if (type == StockRandomProduct) {
        const auto player = UserDataService::Instance();
        const auto product = player ? player->GetProductByItemId(task->ProductId()) : nullptr;
        drawn = product ? product->ProductId : 0;
    } else if (type == PlaceRandomFurniture) {
        drawn = task->ProductId();
    }
    const TaskRules::GoTask go{.Type = type,
                               .Vars = {.X = task->VariableX,
                                        .Y = task->VariableY,
                                        .C = task->VariableC,
                                        .D = task->VariableD,
                                        .S = task->VariableS,
                                        .Z = task->VariableZ},
                               .RequireCount = task->VariableN,
                               .Boutique = task->IsRequireBoutique() ? task->BoutiqueId() : 0};
    TaskRules::GoToPlaceOf(go, {.LeadsToDrawnItem = true, .DrawnId = drawn});
}

}

DESCRIBE(SeasonPass::SeasonTaskItem)
{
    Base<Component>();
    FIELDS(TitleCaption, ProgressCaption, RewardsCaption, KindCaption, BoutiqueName, GoLabel, ProgressFill, Icon,
           BoutiqueIcon, GoIcon, IconBackground, ProgressStagepiece, CompleteStagepiece, CompleteVFX, BoutiqueContainer,
           CanvasGroup, GoBtn, CheatBtn, AnimationCompleteDuration);
    Mark(OptionalReferences{{"KindCaption", "CheatBtn"}});
}
