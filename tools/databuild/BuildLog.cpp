#include "databuild/BuildLog.h"
#include "databuild/SheetRules.h"

#include "runtime/text/Strings.h"

#include <algorithm>

namespace Korrin::CSVImporters {

namespace {

using Headers = std::set<std::string, std::less<>>;

/// Columns that a sheet keeps for the people who edit it, and that the game has no use for: notes, names that repeat
/// an id, the version that added a line, the season tasks' difficulty and kind, which the build takes from the sheet
/// that a task is on, and the columns that the build makes itself (a bundle's count of items, a contest's stamps,
/// table and reward key, a boutique's bundle paths) or that only the designers' own tools read (a contest's tags and
/// backgrounds, a bundle's theme and preview, a set's gems, a backdrop's picture, a feature's icon).
const std::map<std::string, Headers, std::less<>> NotesOfSheets = {
    {"Item", {"Note"}},
    {"Props", {"MetaCategory", "Brand"}},
    {"Feature", {"Icon"}},
    {"Product", {"FurnitureType", "CategoryId", "Template", "AssetTags", "IsNUXEarlyItem"}},
    {"AppLibrary3dLayerList", {"LayerName"}},
    {"AppLibrary3dTemplateLayer", {"AppLibrary3dTemplateLayerId", "Note"}},
    {"AppLibrary3dTextureLayer", {"AppLibrary3dTextureLayerId"}},
    {"ChicChoice", {"Theme", "PreviewProductId", "ItemCount"}},
    {"RewardDealSet", {"RewardGem"}},
    {"Challenges",
     {"VersionAdded", "RewardGreatType", "StartTimestamp", "EndTimestamp", "AlreadyVoted", "RewardExtra",
      "TableName",    "BasePercent",     "LastUpdate",     "RewardKey",    "RewardCoins",  "MoodboardBgId",
      "FashionBgId",  "Brand",           "Feature1",       "Feature2",     "Feature3",     "Feature4",
      "Feature5",     "Color1",          "Color2",         "Color3"}},
    {"AwardTags", {"ItemId"}},
    {"DialogBG", {"Path"}},
    {"Daily Tasks", {"TaskDifficulty", "isDailyTask"}},
    {"Ongoing Tasks", {"TaskDifficulty", "isDailyTask"}},
    {"Rules", {"SeasonPassConfigId", "Descripiton"}},
    {"Outfits", {"CharacterName", "Note"}},
    {"OutfitSlot", {"CharacterId"}},
    {"ExpandBoutique", {"BoutiqueName"}},
    {"Boutique", {"FloorTileBundlePath", "StreamingBundleFileName", "ShopStreamingBundleFileName"}},
    {"Look", {"CategoryId"}},
    {"VIP", {"TotalPoints"}},
};

/// The colours and features beyond the first that a piece of furniture, a tile or a wall may have.
Headers Variants(std::initializer_list<std::string_view> prefixes)
{
    Headers headers;
    for (const std::string_view prefix : prefixes) {
        for (const int number : {2, 3})
            headers.insert(fmt::format("{}Color{}", prefix, number));
        for (const int number : {2, 3, 4, 5, 6})
            headers.insert(fmt::format("{}Feature{}", prefix, number));
    }
    return headers;
}

/// Columns that the build reads when a sheet has them, and that the sheets may leave out: their cells read as empty.
const std::map<std::string, Headers, std::less<>>& OptionalColumnsOfSheets()
{
    static const std::map<std::string, Headers, std::less<>> columns = {
        {"Furni", Variants({"C1", "C2", "C3", "C4"})},
        {"Tile", Variants({""})},
        {"Wall", Variants({""})},
        {"Level", {"SlotUnlockCoinCost"}},
        {"Props",
         {"PropsType2", "PropsType3", "PropsType4", "PropsResourcePath2", "PropsResourcePath3", "PropsResourcePath4"}},
        {"Character",
         {"Occasion3", "Occasion4", "Occasion5", "ThinkAnimationIndex", "WaitAnimationIndex", "Weight3", "Weight4",
          "Weight5"}},
        {"Quest", {"ShopperDuration", "ShopperEndDate"}},
        {"EndlessTreasure", {"RepeatDays"}},
        {"Seasons", {"RepeatDays"}},
    };
    return columns;
}

bool IsListed(const std::map<std::string, Headers, std::less<>>& lists, const std::string& path,
              std::string_view header)
{
    const auto list = lists.find(SheetName(path));
    return list != lists.end() && list->second.contains(header);
}

/// The number of letters to add, drop or change to make one name the other, without regard to case.
size_t Distance(std::string_view one, std::string_view other)
{
    std::vector<size_t> row(other.size() + 1);
    for (size_t j = 0; j <= other.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= one.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= other.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(one[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(other[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[other.size()];
}

/// Whether two names are near enough for one to be a slip of the pen for the other.
bool AreAlike(std::string_view one, std::string_view other)
{
    return Distance(one, other) <= std::max<size_t>(2, other.size() / 4);
}

}

void BuildLog::NoteColumns(const std::string& path, const std::vector<std::string>& headers,
                           const std::set<std::string, std::less<>>& asked)
{
    SheetColumns& sheet = _sheets[path];
    sheet.Headers = headers;
    sheet.Asked.insert(asked.begin(), asked.end());
}

void BuildLog::CheckColumns()
{
    const Place was = Reading;
    for (const auto& [path, sheet] : _sheets) {
        std::vector<std::string> missing;
        for (const std::string& header : sheet.Asked)
            if (std::ranges::find(sheet.Headers, header) == sheet.Headers.end())
                missing.push_back(header);
        std::set<std::string> suggested;
        for (size_t column = 0; column < sheet.Headers.size(); ++column) {
            const std::string& header = sheet.Headers[column];
            if (Strings::Trim(header).empty() || sheet.Asked.contains(header) || IsListed(NotesOfSheets, path, header))
                continue;
            const auto closest =
                std::ranges::min_element(missing, {}, [&](const std::string& name) { return Distance(name, header); });
            std::string hint;
            if (closest != missing.end() && AreAlike(*closest, header)) {
                hint = fmt::format(": it may be a misspelling of \"{}\", which the build looks for", *closest);
                suggested.insert(*closest);
            }
            Reading = {path, 1, header};
            Problem(LogKind::Error,
                    fmt::format("column {} of the header line is no column that the build reads{}", column + 1, hint));
        }
        for (const std::string& header : missing)
            if (!suggested.contains(header) && !IsListed(OptionalColumnsOfSheets(), path, header)) {
                Reading = {path, 1, header};
                Problem(LogKind::Error, "the sheet lacks this column, which the build reads");
            }
    }
    _sheets.clear();
    Reading = was;
}

bool BuildLog::Guard(const std::function<void()>& action, const std::string& heading, LogKind kind)
{
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        if (!heading.empty())
            Problem(kind, heading);
        Exception(error);
        return false;
    }
}

void BuildLog::Problem(LogKind kind, const std::string& text)
{
    ++_problemCount;
    Log::Write(kind, Placed(text));
}

std::string BuildLog::Placed(const std::string& text) const
{
    if (Reading.Line == 0)
        return text;
    if (Reading.Column.empty())
        return fmt::format("{}:{}: {}", Reading.File, Reading.Line, text);
    return fmt::format("{}:{}: column \"{}\": {}", Reading.File, Reading.Line, Reading.Column, text);
}

}
