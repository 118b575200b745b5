/*
 * Turns items, a pose and an expression into one line of text, and such a line back into an
 * outfit. Writing adds up the costs and sorts the items into two lists by kind of asset; reading
 * checks the shape, cuts the text at the member names and takes the runs of digits between them.
 * The text holds asset ids, not item or pose ids, so reading must search the catalogue to
 * translate them back. The totals are written and mark where other members end, but are not read
 * back.
 */
#include "features/dressup/OutfitText.h"

#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"

#include <charconv>

namespace {

constexpr std::string_view PlaceholderUserId = "UserId";

// Without a category the bare number is written. Reading looks at the digits alone, so `Tops_120`
// and `120` lead to the same item.
std::string Entry(UserDataService& data, const DB::Item& item, int assetId)
{
    const auto category = data.GetCategory(item.CategoryId);
    return category ? fmt::format("{}_{}", category->DisplayName, assetId) : std::to_string(assetId);
}

void Append(std::string& array, const std::string& entry)
{
    if (!array.empty())
        array += ',';
    array += entry;
}

/// Member names as they stand in the text, quotes included, so that no category name can pass for one.
std::string Member(std::string_view name)
{
    return fmt::format("\"{}\":", name);
}

// A view into the text it was found in, so it must not outlive that text. No digits at all is an
// empty view.
struct Number {
    std::string_view Digits;
    bool Found() const { return !Digits.empty(); }
};

/// Every run of digits in the text.
std::vector<std::string_view> DigitRuns(std::string_view text)
{
    // For `Tops_120,Shoes_7` this gives "120" and "7". Signs are not part of a run, and the views
    // share the caller's text.
    std::vector<std::string_view> runs;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] < '0' || text[at] > '9') {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        runs.push_back(text.substr(start, at - start));
    }
    return runs;
}

Number FirstDigitsAfter(std::string_view text, std::string_view member)
{
    const auto at = text.find(member);
    if (at == std::string_view::npos)
        return {};
    const auto runs = DigitRuns(text.substr(at + member.size()));
    return runs.empty() ? Number{} : Number{runs.front()};
}

// The whole run must fit an int: "120" gives 120, while "99999999999" overflows and gives nothing,
// as does an empty run.
std::optional<int> ToInt(std::string_view digits)
{
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// Gives -1 when no digits follow the member, and 0 with a warning when they overflow an int. Read
// translates only ids above zero, so neither result starts a search.
int ReadId(std::string_view text, std::string_view member, std::string_view warning)
{
    const Number number = FirstDigitsAfter(text, member);
    if (!number.Found())
        return -1;
    if (const auto value = ToInt(number.Digits))
        return *value;
    Log::Warning("{}", warning);
    return 0;
}

// Keeps the order and the repeats of the text. A number that overflows or belongs to no item is
// dropped without a word.
void AddItems(const std::vector<std::string_view>& runs, const std::unordered_map<int, Ptr<DB::Item>>& byAsset,
              Korrin::Services::ItemList& items)
{
    for (const std::string_view digits : runs) {
        const auto value = ToInt(digits);
        const auto found = value ? byAsset.find(*value) : byAsset.end();
        if (found != byAsset.end())
            items.push_back(found->second);
    }
}

}

std::string OutfitText::Write(UserDataService& data, const Korrin::Services::ItemList& items, const Ptr<DB::Pose>& pose,
                              const Ptr<DB::Expression>& expression, std::string_view userId)
{
    std::string json, vorn;
    int gem = 0, coin = 0;
    for (const auto& item : items) {
        if (!item)
            continue;
        // The customization is asked for only when the item has no product, so an item is never
        // charged twice for one entry. An item listed twice does count twice.
        if (const auto product = data.GetProductByItemId(item->ItemId)) {
            gem += product->GemDesignCost;
            coin += product->DesignCost;
        } else if (const auto look = data.GetYouCustomizationByItemId(item->ItemId)) {
            gem += look->GemCost;
            coin += look->CoinCost;
        }
        // An item of neither kind adds to the totals above but gets no entry in the text.
        if (item->IsJsonAsset())
            Append(json, Entry(data, *item, item->AppLibraryJsonAssetId));
        else if (item->IsVornAsset())
            Append(vorn, Entry(data, *item, item->AppLibrary3DAssetId));
    }
    // Doubled braces stand for one literal brace. Two empty lists give `{"json":[],"vorn":[]`,
    // left open because the optional members come before the totals.
    std::string text = fmt::format("{{{}[{}],{}[{}]", Member("json"), json, Member("vorn"), vorn);
    if (pose)
        text += fmt::format(",{}{}", Member("pose"), pose->BodyAnimationAssetId);
    if (expression)
        text += fmt::format(",{}{}", Member("expression"), expression->FaceAnimationAssetId);
    if (!userId.empty() && userId != PlaceholderUserId)
        text += fmt::format(",{}{}", Member("user_id"), userId);
    // The gem total goes before the coin total because IsWellFormed insists on that order, and
    // Read relies on "gem" to end the list before it.
    text += fmt::format(",{}{},{}{}}}", Member("gem"), gem, Member("coin"), coin);
    Log::Info("metaStr = {}", text);
    return text;
}

// Checks the order of the four required members and the brackets of the first list; the optional
// members are not looked at. The first member must follow the opening brace directly, so a space
// there is refused. A missing bracket is found at npos, the largest value, and so fails the
// comparison with `vorn`.
bool OutfitText::IsWellFormed(std::string_view text)
{
    const auto json = text.find(Member("json"));
    const auto vorn = text.find(Member("vorn"));
    const auto gem = text.find(Member("gem"));
    const auto coin = text.find(Member("coin"));
    return text.starts_with('{') && text.ends_with('}') && json == 1 && vorn != std::string_view::npos &&
           gem != std::string_view::npos && coin != std::string_view::npos && json < vorn && vorn < gem && gem < coin &&
           text.find('[', json) < vorn && text.find(']', json) < vorn;
}

std::optional<OutfitText::Outfit> OutfitText::Read(UserDataService& data, std::string_view text)
{
    Outfit outfit;
    if (text.empty())
        return outfit;
    if (!IsWellFormed(text)) {
        Log::Warning("Not an outfit: {}", text);
        return std::nullopt;
    }

    const auto vornAt = text.find(Member("vorn"));
    const std::string_view jsonPart = text.substr(0, vornAt);
    std::string_view vornPart = text.substr(vornAt + Member("vorn").size());
    // The package ids end at the next member, whichever it is; without the stop at "gem" the totals would be read
    // as asset ids.
    std::size_t end = vornPart.size();
    // An absent member is found at npos, which min passes over. For
    // `[Shoes_330],"pose":45,"gem":3` the cut falls at "pose", so 45 is not taken for an asset id.
    for (const auto* name : {"pose", "expression", "user_id", "gem"})
        end = std::min(end, vornPart.find(Member(name)));
    vornPart = vornPart.substr(0, end);

    outfit.PoseId = ReadId(text, Member("pose"), "PoseId Int.TryParse Failed");
    outfit.ExpressionId = ReadId(text, Member("expression"), "ExpressionId Int.TryParse Failed");
    // Kept as text, so a long user id is not bound by the range of an int.
    if (const Number user = FirstDigitsAfter(text, Member("user_id")); user.Found())
        outfit.UserId = std::string(user.Digits);

    // Swaps the animation's asset id for the id of the first pose that uses it. The break is
    // needed because the loop compares with the field it overwrites: once 45 has become pose 12, a
    // later pose with asset id 12 would match too.
    if (outfit.PoseId > 0) {
        for (const auto& pose : data.PoseDict().Values()) {
            if (pose->BodyAnimationAssetId == outfit.PoseId) {
                outfit.PoseId = pose->PoseId;
                break;
            }
        }
    }
    if (outfit.ExpressionId > 0) {
        for (const auto& expression : data.ExpressionDict().Values()) {
            if (expression->FaceAnimationAssetId == outfit.ExpressionId) {
                outfit.ExpressionId = expression->ExpressionId;
                break;
            }
        }
    }

    // When several items share an asset id, try_emplace keeps the first in catalogue order.
    std::unordered_map<int, Ptr<DB::Item>> by3D, byJson;
    for (const auto& item : data.ItemList().Values()) {
        by3D.try_emplace(item->AppLibrary3DAssetId, item);
        byJson.try_emplace(item->AppLibraryJsonAssetId, item);
    }
    // Drops the items filed under asset id 0, so that a 0 in the text finds nothing.
    by3D.erase(0);
    byJson.erase(0);
    // "json" is inside the first part but has no digits; category names have none either.
    AddItems(DigitRuns(vornPart), by3D, outfit.Items);
    AddItems(DigitRuns(jsonPart), byJson, outfit.Items);
    return outfit;
}
