#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Enum.h"

namespace Korrin::Models::DB {

enum class TaskCode {
    None = 0,
    StockProductBrand = 1,
    StockProductCategory = 2,
    PlaceFurnitureManufacturer = 3,
    PlaceFurnitureType = 4,
    CleanUp = 5,
    DressupBrand = 6,
    DressupCategory = 7,
    Give = 8,
    Text = 9,
    DesignProductBrand = 10,
    DesignProductCategory = 11,
    EnterContest = 12,
    GetContestReward = 13,
    GetContestTopResult = 14,
    DressMannequin = 15,
    UnlockBoutique = 16,
    WearLookItem = 17,
    WearLookItemCategory = 18,
    BeatDailySalesRecord = 19,
    ReachLevel = 20,
    ExpandBoutique = 21,
    DressupTag = 30,
    StockProductTag = 31,
    PlaceFurnitureTag = 32,
    VoteContest = 33,
    AssistShopper = 34,
    Snapshot = 35,
    OrderProduct = 37,
    TakePose = 38,
    StockRandomProduct = 39,
    PlaceRandomFurniture = 40,
};
DESCRIBE_ENUM(TaskCode, None, StockProductBrand, StockProductCategory, PlaceFurnitureManufacturer, PlaceFurnitureType,
              CleanUp, DressupBrand, DressupCategory, Give, Text, DesignProductBrand, DesignProductCategory,
              EnterContest, GetContestReward, GetContestTopResult, DressMannequin, UnlockBoutique, WearLookItem,
              WearLookItemCategory, BeatDailySalesRecord, ReachLevel, ExpandBoutique, DressupTag, StockProductTag,
              PlaceFurnitureTag, VoteContest, AssistShopper, Snapshot, OrderProduct, TakePose, StockRandomProduct,
              PlaceRandomFurniture)

/// One step of a quest. What the variables mean depends on its type.
class Task : public Vessa::Data::ActiveRecord<Task> {
public:
    static const SQLite::TableMapping& Schema();

    int TaskId = 0;
    std::string Code;
    int QuestId = 0;
    int PrereqTaskId = 0;
    /// A TaskCode as decimal text.
    std::string TaskType;
    int VariableC = 0;
    int VariableD = 0;
    int VariableX = 0;
    int VariableY = 0;
    std::string VariableYString;
    std::string VariableS;
    /// The count to reach.
    int VariableN = 0;
    int VariableZ = 0;
    int SkipCostGem = 0;
    std::string Description;

    /// What a Give task's VariableY names.
    static constexpr int GiveCoins = 1;
    static constexpr int GiveGems = 2;

    /// None unless TaskType is exactly one of the codes.
    TaskCode Type() const;
    int GetTaskTypeIntValue() const { return static_cast<int>(Type()); }
    /// Whether its progress counts in one boutique only.
    bool HasBoutiqueFilter() const;
};

}
