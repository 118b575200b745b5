#include "features/seasonpass/SeasonTaskData.h"

#include "app/GameController.h"
#include "data/TagExpression.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Product.h"
#include "data/quests/Task.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassService.h"
#include "features/seasonpass/SeasonTasksController.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"

#include <fmt/format.h>

namespace SeasonPass {

namespace {

using enum DB::TaskCode;

bool IsDecimal(const std::string& text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }) &&
           TryParseInt(text).has_value();
}

}

Ptr<SeasonPass::UserTaskData> SeasonTaskData::UserTaskData()
{
    const auto record = SeasonPassController::Instance()->SeasonPassService->UserData;
    if (!record)
        throw StateError("No season is running");
    auto entry = record->UserTaskDataDic.ValueOr(SeasonPassTaskId);
    if (!entry) {
        entry = New<SeasonPass::UserTaskData>();
        entry->TaskId = SeasonPassTaskId;
        record->UserTaskDataDic.insert_or_assign(SeasonPassTaskId, entry);
    }
    return entry;
}

DB::TaskCode SeasonTaskData::TaskTypeEnum() const
{
    return static_cast<DB::TaskCode>(IsDecimal(TaskType) ? ParseInt(TaskType) : 0);
}

int SeasonTaskData::GetTaskTypeIntValue() const
{
    const int type = static_cast<int>(TaskTypeEnum());
    const bool known = (type >= 1 && type <= 21) || (type >= 30 && type <= 35) || type == 37 || type == 38;
    return known && TaskType == std::to_string(type) ? type : 0;
}

int SeasonTaskData::BoutiqueId() const
{
    const auto data = SeasonPassController::Instance()->seasonPassData;
    return data && data->seasonData ? data->seasonData->BoutiqueId : 0;
}

bool SeasonTaskData::IsRequireBoutique() const
{
    static constexpr std::array BoutiqueTypes{
        StockProductBrand,  StockProductCategory, PlaceFurnitureManufacturer, PlaceFurnitureType, CleanUp,
        DressMannequin,     StockProductTag,      PlaceFurnitureTag,          AssistShopper,      OrderProduct,
        StockRandomProduct, PlaceRandomFurniture};
    return BoutiqueId() > 0 && std::ranges::find(BoutiqueTypes, TaskTypeEnum()) != BoutiqueTypes.end();
}

int SeasonTaskData::ProductId()
{
    const auto record = UserTaskData();
    if (record->ProductId != 0)
        return record->ProductId;
    const DB::TaskCode type = TaskTypeEnum();
    if (type != StockRandomProduct && type != PlaceRandomFurniture)
        return 0;
    if (const auto tasks = SeasonPassController::Instance()->TaskController) {
        if (type == StockRandomProduct)
            tasks->SetRandomUnlockedProductId(*this);
        else
            tasks->SetRandomUnlockedFurnitureId(*this);
    }
    if (record->ProductId == 0)
        Log::Warning("taskNeedPID for {}", SeasonPassTaskId);
    return record->ProductId;
}

const std::string& SeasonTaskData::Name()
{
    if (!_Name.empty())
        return _Name;
    const DB::TaskCode type = TaskTypeEnum();
    const auto player = UserDataService::Instance();
    if (!player || (type != StockRandomProduct && type != PlaceRandomFurniture))
        return _Name;
    const int target = ProductId();
    if (type == StockRandomProduct) {
        if (const auto product = player->GetProductByItemId(target))
            _Name = product->Name;
    } else if (const auto furniture = target > 0 ? player->GetFurniture(target) : nullptr) {
        _Name = furniture->DisplayName;
    }
    return _Name;
}

std::string SeasonTaskData::Thumbnail()
{
    const auto player = UserDataService::Instance();
    if (!player)
        return "";
    const int x = VariableX, y = VariableY, z = VariableZ;
    const auto product = [&](int id) { return id > 0 ? player->GetProductThumbnail(id) : std::string(); };
    const auto brand = [&](int id) {
        const auto row = id > 0 ? player->GetBrand(id) : nullptr;
        return row ? row->BrandSmallImagePath() : std::string();
    };
    const auto first = [](std::initializer_list<std::string> sources) {
        for (const auto& source : sources) {
            if (!source.empty())
                return source;
        }
        return std::string();
    };
    switch (TaskTypeEnum()) {
    case StockRandomProduct: {
        const int item = ProductId();
        return item > 0 ? player->GetItemThumbnail(item) : "";
    }
    case PlaceRandomFurniture: {
        const int furniture = ProductId();
        return furniture > 0 ? player->GetFurnitureThumbnail(furniture) : "";
    }
    case StockProductBrand:
    case DressupBrand:
    case DesignProductBrand:
    case DressMannequin: return first({product(x), brand(y)});
    case StockProductCategory:
    case DressupCategory:
    case DesignProductCategory: return product(x);
    case OrderProduct: return first({product(x), brand(y), "order"});
    case StockProductTag:
    case DressupTag: {
        if (auto tag = TagThumbnail(false))
            return *tag;
        const std::string found = brand(TaskTypeEnum() == StockProductTag ? z : y);
        if (!found.empty())
            return found;
        if (auto tag = TagThumbnail(true))
            return *tag;
        return "fashion_group";
    }
    case PlaceFurnitureManufacturer:
    case PlaceFurnitureType: return x > 0 && y != 9 && y != 10 ? player->GetFurnitureThumbnail(x) : "decor";
    case PlaceFurnitureTag: {
        if (auto tag = TagThumbnail(false))
            return *tag;
        if (auto tag = TagThumbnail(true))
            return *tag;
        return "decor";
    }
    case CleanUp: return "broom";
    case WearLookItem:
    case WearLookItemCategory: return x > 0 ? player->GetYouCustomizationThumbnail(x) : "";
    case EnterContest:
    case GetContestReward:
    case GetContestTopResult:
        return first(
            {VariableC > 0 ? player->GetYouCustomizationThumbnail(VariableC) : "", product(VariableD), "show"});
    case Snapshot: return x > 0 ? fmt::format("boutique_icon_{}", x) : "snap_icon";
    case TakePose: return "show";
    case Give: return y == 2 ? "gem" : y == 1 ? "coin" : "";
    case BeatDailySalesRecord: return "icon_sales_task";
    case UnlockBoutique: return "icon_map";
    case VoteContest: return "btn_voting_white";
    case ReachLevel: return "icon_star";
    case ExpandBoutique: return "furniture_type_expand";
    default: return "";
    }
}

std::optional<std::string> SeasonTaskData::TagThumbnail(bool stageTwo)
{
    const auto tag = TagExpression(VariableS).Single();
    if (!tag)
        return std::nullopt;
    const auto player = UserDataService::Instance();
    using Kind = TagExpression::Tag::Kind;
    if (!stageTwo) {
        // A feature tag shows its own picture when it exists.
        const auto feature = tag->Of == Kind::Feature && player ? player->GetFeatureTag(tag->Id) : nullptr;
        return feature ? std::optional(feature->FeatureTagThumbnail()) : std::nullopt;
    }
    if (tag->Of != Kind::Colour)
        return std::string();
    constexpr int MultiColour = 13;
    if (tag->Id == MultiColour)
        return std::string("multi_color");
    if (const auto colour = player ? player->GetColorTag(tag->Id) : nullptr)
        _ThumbnailColor = Color{colour->Red, colour->Green, colour->Blue, 1};
    return std::string("color_tag");
}

Color SeasonTaskData::ThumbnailColor()
{
    if (_ThumbnailColor.A > 0)
        return _ThumbnailColor;
    const auto data = SeasonPassController::Instance()->seasonPassData;
    const Color dark = data && data->seasonData ? data->seasonData->ThemeColorDark() : Color::White;
    const DB::TaskCode type = TaskTypeEnum();
    static constexpr std::array DarkTypes{StockProductCategory,
                                          DressupCategory,
                                          DesignProductCategory,
                                          EnterContest,
                                          GetContestReward,
                                          GetContestTopResult,
                                          DressMannequin,
                                          UnlockBoutique,
                                          WearLookItemCategory,
                                          BeatDailySalesRecord,
                                          DressupTag,
                                          PlaceFurnitureTag,
                                          VoteContest,
                                          AssistShopper,
                                          Snapshot,
                                          TakePose};
    bool isDark = std::ranges::find(DarkTypes, type) != DarkTypes.end();
    if (type == PlaceFurnitureType)
        isDark = VariableX == 0;
    else if (type == Give)
        isDark = VariableY != 1 && VariableY != 2;
    else if (type == StockProductTag)
        isDark = VariableS.starts_with('f') ? Thumbnail().find("/Category/") != std::string::npos : VariableY >= 1;
    return isDark ? dark : Color::White;
}

std::string SeasonTaskData::Title()
{
    try {
        return Format(TaskDescription, Name());
    } catch (const FormatError&) {
        // A description whose braces are no format is shown as it stands.
        return TaskDescription;
    }
}

Ptr<SeasonTaskData> SeasonTaskData::Clone(const SeasonTaskData& data)
{
    auto copy = New<SeasonTaskData>();
    copy->SeasonPassTaskId = data.SeasonPassTaskId;
    copy->taskDifficulty = data.taskDifficulty;
    copy->isDailyTask = data.isDailyTask;
    copy->VariableN = data.VariableN;
    copy->XP = data.XP;
    copy->SetCurrentCount(0);
    return copy;
}

std::vector<Ptr<SeasonTaskData>> SeasonTaskData::Usable(std::vector<Ptr<SeasonTaskData>> tasks)
{
    std::erase_if(tasks, [](const Ptr<SeasonTaskData>& task) {
        if (IsDecimal(task->TaskType))
            return false;
        Log::Info("Season task {} is left out: its type \"{}\" is no number", task->SeasonPassTaskId, task->TaskType);
        return true;
    });
    return tasks;
}

}

DESCRIBE(SeasonPass::SeasonTaskData)
{
    FIELDS(SeasonPassTaskId, taskDifficulty, isDailyTask, XP, TaskType, TaskCode, TaskDescription, Req1, Req2,
           VariableC, VariableD, VariableX, VariableY, VariableYString, VariableS, VariableN, VariableZ);
}
