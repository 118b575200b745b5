#include "features/quests/TaskRules.h"

#include "data/TagExpression.h"

namespace TaskRules {

bool IsBagCategory(int categoryId)
{
    return categoryId == 6 || categoryId == 9;
}

bool MatchesTags(const std::string& expression, const IAssetTag& asset)
{
    return expression == "0" || TagExpression(expression).Matches(asset);
}

}
