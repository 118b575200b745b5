#include "features/seasonpass/SeasonTaskItem.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/SpecialDeal.h"
#include "data/quests/Task.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserData.h"
#include "data/user/UserSpecialDeal.h"
#include "engine/templates/TemplateBuilder.h"
#include "features/build/FurnitureCapacityViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/quests/TaskRules.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassUI.h"
#include "features/seasonpass/SeasonTaskData.h"
#include "features/settings/AlertView.h"
#include "foundation/sound/SoundService.h"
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
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"

#include <cmath>
#include <fmt/format.h>

namespace SeasonPass {

namespace {

/// The quests' own colour, under a white icon.
constexpr Color LilacPlate = Color::FromHex(0x9B7FD1);

using enum DB::TaskCode;

using TaskRules::FloorTileType;
using TaskRules::MannequinType;
using TaskRules::WallpaperType;
constexpr int PlayerCharacter = 1;

std::string ProgressText(int current, int target)
{
    return fmt::format("{0} / {1}", current, target);
}

bool Has(std::initializer_list<DB::TaskCode> types, DB::TaskCode type)
{
    return std::ranges::find(types, type) != types.end();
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
    const Color tint = task->ThumbnailColor();
    // A white icon stands on the quests' lilac; one in the season's colour on a pale wash of that colour, where it
    // reads.
    if (const auto plate = IconBackground->GetComponent<Ui::Widget>())
        plate->SetColor(tint == Color::White ? LilacPlate : Color::Lerp(tint, Color::White, 0.85f));
    // The icon shows once its picture is in place, in the task's colour.
    _imageBind.OnValueChanged(Icon, Value::From(thumbnail.empty() ? std::string("quest") : thumbnail),
                              [tint](const Handle<Object>& image, const Value&) {
                                  if (const auto shown = image.As<Canvas::Image>()) {
                                      shown->SetColor(tint);
                                      shown->GetObject()->SetActive(true);
                                  }
                              });

    const bool boutiqueBound = task->IsRequireBoutique();
    BoutiqueContainer->SetActive(boutiqueBound);
    if (boutiqueBound) {
        const auto player = UserDataService::Instance();
        if (const auto boutique = player ? player->GetBoutique(task->BoutiqueId()) : nullptr) {
            BoutiqueName->SetText(BoutiqueTitle(boutique->BoutiqueName));
            _boutiqueImageBind.OnValueChanged(BoutiqueIcon, Value::From(boutique->ShopThumbnailPath()));
        }
    }

    // A gift pays from the cell; any other task sends the player where it is done.
    const bool gift = type == Give;
    const bool done = task->isDone();
    // Over, the season moves no task: nothing is offered to do.
    const auto season = SeasonPassController::Instance();
    GoBtn->GetObject()->SetActive(!done && !season->IsSeasonOver() && (!gift || season->WouldCountGive()));
    GoLabel->SetText(gift ? fmt::format("Give {}", std::max(task->amount() - task->currentCount(), 0)) : "Go");
    GoIcon->GetObject()->SetActive(gift);
    if (gift)
        GoIcon->SetSpriteName(task->VariableY == 2 ? "gem" : "coin");
    if (CheatBtn) {
        const auto player = UserDataService::Instance();
        CheatBtn->GetObject()->SetActive(player && player->UserData()->IsCheating && !done);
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
        // The panel follows from the controller's notice, once the gift has counted.
        SeasonPassController::Instance()->GiveForTask(_taskData);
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

namespace {

/// Runs `action` in the season's boutique; elsewhere shows the player that boutique among theirs instead.
void CheckAndLoadMap(SeasonTaskData& task, const std::function<void()>& action)
{
    const auto states = Korrin::Services::StateService::Instance();
    const auto game = GameController::Instance();
    const int seasonBoutique = task.BoutiqueId();
    if (task.IsRequireBoutique() && seasonBoutique > 0 && game && game->CurrentBoutiqueId != seasonBoutique) {
        const auto player = UserDataService::Instance();
        const auto boutique = player ? player->GetBoutique(seasonBoutique) : nullptr;
        const auto menu = game->MainMenu();
        const auto boutiques = menu ? menu->MultiBoutiquesPanelViewModel.Get() : nullptr;
        if (boutique && boutiques)
            boutiques->HighlightBoutique(boutique);
        else
            states->GoToNormalState();
        return;
    }
    if (action)
        action();
    else
        states->GoToNormalState();
}

/// A deal that holds what the task needs and that the player has not bought: says so and tells true.
bool OfferDeal(int dealId)
{
    const auto player = UserDataService::Instance();
    if (dealId < 1 || !player)
        return false;
    const auto deal = player->GetSpecialDeal(dealId);
    const auto bought = player->GetUserSpecialDeal(dealId);
    if (!deal || (bought && bought->BoughtQty.Get() >= 1))
        return false;
    AlertView::Show(AlertFactory::CreateGetItemFromAvailableSpecialDeal(deal->DealName),
                    [](const auto&) { Korrin::Services::StateService::Instance()->GoToNormalState(); });
    return true;
}

/// Too few walls or floor tiles at the boutique's level for the task: it wants an expansion.
bool WantsExpansion(int furnitureType, int target)
{
    if (furnitureType != WallpaperType && furnitureType != FloorTileType)
        return false;
    const auto game = GameController::Instance();
    const auto player = UserDataService::Instance();
    if (!game || !player)
        return false;
    const auto boutique = player->GetUserBoutiqueByBoutiqueId(game->CurrentBoutiqueId);
    const auto row = boutique ? player->GetExpandBoutique(game->CurrentBoutiqueId, boutique->BoutiqueLevel) : nullptr;
    if (!row)
        return false;
    return (furnitureType == WallpaperType ? row->WallsAtThisLevel : row->TilesAtThisLevel) < target;
}

}

void SeasonTaskItem::GoBtnAction(const Ptr<SeasonTaskData>& task)
{
    if (!task)
        return;
    using Korrin::Services::StateService;
    const auto states = StateService::Instance();
    const auto game = GameController::Instance();
    const auto player = UserDataService::Instance();
    if (!game || !player)
        return;
    GameController::StartProfile("Dispose Quest");
    const DB::TaskCode type = task->TaskTypeEnum();
    const int x = task->VariableX, y = task->VariableY, z = task->VariableZ, d = task->VariableD;
    const bool cheating = player->UserData()->IsCheating;

    // What the player cannot see yet is shown where it can be had.
    if (Has({StockProductBrand, StockProductCategory, DressupBrand, DressupCategory, DesignProductBrand,
             DesignProductCategory, DressMannequin, DressupTag, StockProductTag, OrderProduct},
            type)) {
        const auto product = player->GetProduct(x);
        if (product && product->IsHidden && product->QuestEventId == 0 && !cheating &&
            !player->HasUserUnlockItem(*product)) {
            if (!game->ShowPopupWhenItemIsHidden(product, true))
                states->GoToNormalState();
            if (type == StockProductBrand || type == OrderProduct) {
                const int questId = product->GetUnlockQuestId();
                const auto quest = questId >= 1 && game->QuestService ? game->QuestService->GetQuest(questId) : nullptr;
                if (quest && !quest->IsRewarded())
                    AlertView::Show(AlertFactory::CreateLockedByQuestPopup(quest->Title()),
                                    [](const auto&) { StateService::Instance()->GoToNormalState(); });
            }
            return;
        }
    }
    if (type == WearLookItem || type == WearLookItemCategory) {
        const auto look = player->GetYouCustomization(x);
        if (look && look->IsHidden && look->QuestEventId == 0 && !player->HasUserUnlockItem(*look)) {
            if (!game->ShowPopupWhenLockItemLocked(look, true))
                states->GoToNormalState();
            return;
        }
    }

    const auto staff = [&](int characterId) -> Ptr<Korrin::Services::QoxaCharacter> {
        return game->CharacterService
                   ? game->CharacterService->GetStaffByCharacterId(characterId > 0 ? characterId : PlayerCharacter)
                   : nullptr;
    };
    const auto dressStaff = [&](int productId, int brandId, int categoryId, bool look) {
        const auto person = staff(z);
        if (!person)
            return states->GoToNormalState();
        CheckAndLoadMap(*task, [=] {
            if (look)
                states->GoToLookDressUpStaffState(person, productId, brandId, categoryId);
            else
                states->GoToFashionDressUpStaffState(person, productId, brandId, categoryId);
        });
    };
    switch (type) {
    case StockProductBrand:
    case OrderProduct:
    case StockRandomProduct: {
        const int product = type == StockRandomProduct ? task->ProductId() : x;
        if (product == 0 && OfferDeal(d))
            return;
        CheckAndLoadMap(*task, [=] { states->GoToOrderState(product, y, 0); });
        break;
    }
    case StockProductCategory: CheckAndLoadMap(*task, [=] { states->GoToOrderState(x, 0, y); }); break;
    case StockProductTag: CheckAndLoadMap(*task, [=] { states->GoToOrderState(0, z, y); }); break;
    case PlaceFurnitureManufacturer:
    case PlaceRandomFurniture: {
        const int furniture = type == PlaceRandomFurniture ? task->ProductId() : x;
        if (const auto row = player->GetFurniture(furniture); row && game->ShowPopupWhenFurnitureIsHidden(row, true))
            return;
        if (OfferDeal(d))
            return;
        CheckAndLoadMap(*task, [=] { states->GoToDecorateState(furniture, 0, y, 0, false, false); });
        break;
    }
    case PlaceFurnitureType:
    case PlaceFurnitureTag:
        if (WantsExpansion(y, task->VariableN)) {
            CheckAndLoadMap(*task, [=] {
                states->GoToDecorateState(0, FurnitureCapacityElementViewModel::ExpandTypeId, 0, 0, false, false);
            });
        } else if (type == PlaceFurnitureTag) {
            CheckAndLoadMap(*task, [=] { states->GoToDecorateState(0, y, 0, 0, false, false); });
        } else {
            bool shown = false;
            if (y == WallpaperType) {
                const auto wallpaper = player->GetWallpaper(x);
                shown = wallpaper && game->ShowPopupWhenWallpaperIsHidden(wallpaper, true);
            } else if (y == FloorTileType) {
                const auto tile = player->GetFloorTile(x);
                shown = tile && game->ShowPopupWhenFloorTileIsHidden(tile, true);
            } else {
                const auto furniture = player->GetFurniture(x);
                shown = furniture && game->ShowPopupWhenFurnitureIsHidden(furniture, true);
            }
            if (shown)
                CheckAndLoadMap(*task, {});
            else
                CheckAndLoadMap(*task, [=] { states->GoToDecorateState(x, y, 0, 0, false, false); });
        }
        break;
    case CleanUp:
    case AssistShopper: CheckAndLoadMap(*task, {}); break;
    case DressupBrand: dressStaff(x, y, 0, false); break;
    case DressupCategory: dressStaff(x, 0, y, false); break;
    case DressupTag: dressStaff(0, y, 0, false); break;
    case WearLookItem: dressStaff(x, y, 0, true); break;
    case WearLookItemCategory: dressStaff(x, 0, y, true); break;
    case DesignProductBrand: states->GoToOrderState(x, y, 0); break;
    case DesignProductCategory: states->GoToOrderState(x, 0, y); break;
    case DressMannequin:
        CheckAndLoadMap(*task, [=] {
            Ptr<Korrin::Services::QoxaFurniture> mannequin;
            if (game->FurnitureService) {
                for (const auto& piece : game->FurnitureService->FurnitureList.Items()) {
                    if (z != 0 ? piece->FurnitureId() == z : piece->FurnitureTypeId() == MannequinType) {
                        mannequin = piece;
                        break;
                    }
                }
            }
            if (!mannequin || !mannequin->IsOwnedFurniture())
                states->GoToDecorateState(z, z != 0 ? 0 : MannequinType, 0, 0, false, false);
            else
                states->GoToDressUpMannequinState(mannequin->UserFurnitureId(), x, y, 0);
        });
        break;
    case EnterContest:
    case TakePose: {
        const auto own = staff(PlayerCharacter);
        if (x != 3 && d > 0 && own)
            states->GoToFashionDressUpStaffState(own, d, 0, 0);
        else if (x != 3 && task->VariableC > 0 && own)
            states->GoToLookDressUpStaffState(own, task->VariableC, 0, 0);
        else
            states->GoToContestState(1, false);
        break;
    }
    case GetContestReward:
    case GetContestTopResult: states->GoToContestState(1, false); break;
    case UnlockBoutique: states->GoToMapState(); break;
    case BeatDailySalesRecord:
    case ReachLevel: states->GoToNormalState(); break;
    case ExpandBoutique:
        CheckAndLoadMap(*task, [=] {
            states->GoToDecorateState(0, FurnitureCapacityElementViewModel::ExpandTypeId, 0, 0, false, false);
        });
        break;
    case VoteContest: states->GoToContestState(0, false); break;
    case Snapshot:
        if (y == 2) {
            const auto person = staff(z);
            if (!person)
                return states->GoToNormalState();
            CheckAndLoadMap(*task, [=] { states->GoToFashionDressUpStaffState(person, 0, 0, 0); });
        } else {
            CheckAndLoadMap(*task, [=] {
                states->GoToNormalState([] {
                    if (const auto game = GameController::Instance(); game && game->MainMenu())
                        game->MainMenu()->EnterBoutiqueSnapshot(IMainMenu::BoutiqueSnapshotMode::Quest);
                });
            });
        }
        break;
    default: break;
    }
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
