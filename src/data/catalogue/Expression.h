#pragma once

#include "data/ActiveRecord.h"
#include "data/IDressupObject.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A face animation that a character can be given in dress-up.
class Expression : public Vessa::Data::ActiveRecord<Expression>, public IDressupObject {
public:
    static const SQLite::TableMapping& Schema();

    int ExpressionId = 0;
    int FaceAnimationAssetId = 0;
    int DealId = 0;
    int UnlockLevel = 0;
    int CoinCost = 0;
    int GemCost = 0;
    std::string Name;
    bool IsHidden = false;
    int UnlockQuestId = 0;
    int QuestEventId = 0;

    std::string Thumbnail() const { return fmt::format("Expression/icon/{}.png", ExpressionId); }
    std::string StreamingAssetPath() const
    {
        return fmt::format("3DPackages/Animation/animation.{}.vorn", FaceAnimationAssetId);
    }
    /// Whether it was entered in a contest too recently to be used again.
    bool IsUsedExpression() const;

    int GetSortId() const override { return ExpressionId; }
    int GetUnlockLevel() const override { return UnlockLevel; }
    int GetUnlockQuestId() const override { return UnlockQuestId; }
    int GetQuestEventId() const override { return QuestEventId; }
    int GetUnlockId() const override { return ExpressionId; }
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Expression; }
    std::string GetName() const override { return Name; }
    bool GetIsHidden() const override { return IsHidden; }
    bool RequiresPurchaseInDressup() const override { return GemCost > 0 || CoinCost > 0; }
    std::string GetThumbnail() const override { return "Images/2x/" + Thumbnail(); }

protected:
    bool HasFiles() const override;
};

}
