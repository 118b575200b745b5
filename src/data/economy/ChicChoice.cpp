/*
 * Turns the row of a sale bundle into what a shop shows: its contents, pictures, refunds and time
 * left. The contents come from the choice's own rows or from a special deal, whose rows are
 * converted to the same type so that the other methods need not know the source. Contents and
 * children are looked up on first use and kept in the object, while the player's state is read at
 * each call. DownLoad gathers base addresses and file names in two paired lists and passes them to
 * the LoadAssets hook, whose callback updates IsReady.
 */
#include "data/economy/ChicChoice.h"

#include "data/IUserDataLookup.h"
#include "data/RowServices.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/economy/SpecialDealContent.h"
#include "data/user/UserChicChoice.h"
#include "foundation/converters/Converters.h"
#include "foundation/time/TimeManager.h"
#include "runtime/Collections.h"
#include "runtime/Enum.h"
#include "runtime/Log.h"

#include <algorithm>

namespace Korrin::Models::DB {

namespace {

// Translates a deal's unlock into the kind and id that ChicChoiceContent works with. An item id
// has to be exchanged for the id of its look or product, because those are looked up by their own
// ids later; the other kinds keep their id. A look is tried first, so it wins if an item has both.
// The empty pair holds the kind whose value is zero, which the caller compares with None.
std::pair<SeasonPass::RewardType, int> RewardOf(const SpecialDealContent& content)
{
    using Reward = SeasonPass::RewardType;
    const int id = content.UnlockId;
    switch (content.GetUnlockType()) {
    case UnlockTypeEnum::Item:
        if (const auto look = IUserDataLookup::Instance()->GetYouCustomizationByItemId(id))
            return {Reward::Look, look->YouCustomizationId};
        if (const auto product = IUserDataLookup::Instance()->GetProductByItemId(id))
            return {Reward::Product, product->ProductId};
        return {};
    case UnlockTypeEnum::Prop: return {Reward::Prop, id};
    case UnlockTypeEnum::Furniture: return {Reward::Furniture, id};
    case UnlockTypeEnum::Wallpaper: return {Reward::Wallpaper, id};
    case UnlockTypeEnum::FloorTile: return {Reward::FloorTile, id};
    case UnlockTypeEnum::Pose: return {Reward::Pose, id};
    case UnlockTypeEnum::Occasion: return {Reward::Occasion, id};
    case UnlockTypeEnum::Expression: return {Reward::Expression, id};
    default: return {};
    }
}

// For an unlock without a matching reward only Amount is set, so the content still counts in the
// list's size. ChicChoiceContentId and ChicChoiceId keep 0 in every converted content.
Ptr<ChicChoiceContent> ConvertToChicChoiceContent(const Ptr<SpecialDealContent>& dealContent)
{
    auto content = New<ChicChoiceContent>();
    content->Amount = dealContent->Quantity;
    if (const auto [type, id] = RewardOf(*dealContent); type != SeasonPass::RewardType::None) {
        content->ContentType = EnumName(type);
        content->ContentId = id;
    }
    return content;
}

}

const SQLite::TableMapping& ChicChoice::Schema()
{
    using enum SQLite::ColumnFlags;
    // The names do not follow one pattern: parent_choice_id fills ParentChicChoiceId, and the
    // refund columns are written like their members. A name cannot be worked out from its member.
    static const std::vector<SQLite::Column> Columns{
        {"IsReady", &ChicChoice::IsReady, NeverRead},
        {"chic_choice_id", &ChicChoice::ChicChoiceId, PrimaryKey},
        {"title", &ChicChoice::Title},
        {"display_sku", &ChicChoice::DisplaySku},
        {"item_count", &ChicChoice::ItemCount},
        {"price", &ChicChoice::Price},
        {"sku", &ChicChoice::Sku},
        {"order", &ChicChoice::Order},
        {"chic_choice_tab_id", &ChicChoice::ChicChoiceTabId},
        {"offer", &ChicChoice::Offer},
        {"discount", &ChicChoice::Discount},
        {"start_day", &ChicChoice::StartDay},
        {"end_day", &ChicChoice::EndDay},
        {"duration", &ChicChoice::Duration},
        {"hours_since_install", &ChicChoice::HoursSinceInstall},
        {"deal_id", &ChicChoice::DealId},
        {"tab_priority", &ChicChoice::TabPriority},
        {"parent_choice_id", &ChicChoice::ParentChicChoiceId},
        {"RefundType", &ChicChoice::RefundType},
        {"RefundId", &ChicChoice::RefundId},
        {"RefundAmount", &ChicChoice::RefundAmount},
        {"RepeatPurchase", &ChicChoice::RepeatPurchase},
        {"promo_priority", &ChicChoice::PromoPriority},
    };
    static const SQLite::TableMapping Table("chic_choice", Columns);
    return Table;
}

std::string ChicChoice::ImagePath()
{
    // ItemCount is tested first, so a choice of 3 items does not load its contents here. The size
    // test is what makes front() valid below.
    const bool isSingle = ItemCount <= 1 && ChicChoiceChicChoiceContents().size() == 1;
    return isSingle ? ChicChoiceChicChoiceContents().front()->Thumbnail() : ActualImagePath();
}

const std::vector<Ptr<ChicChoiceContent>>& ChicChoice::ChicChoiceChicChoiceContents()
{
    // The optional tells "not asked yet" from "asked and empty", so an empty result is not looked
    // up again. A DealId changed after the first call has no effect on this object.
    if (!_contents) {
        const auto service = IUserDataLookup::Instance();
        // DealId 0 takes the rows of this choice; DealId 5 takes those of special deal 5,
        // converted one by one.
        _contents = DealId < 1 ? service->GetChicChoiceContentIEnumerable(ChicChoiceId)
                               : Mapped(service->GetSpecialDealContent(DealId), ConvertToChicChoiceContent);
    }
    return *_contents;
}

// One catalogue element among currencies is enough; a choice without contents gives false.
bool ChicChoice::IsItemChoice()
{
    return std::ranges::any_of(ChicChoiceChicChoiceContents(),
                               [](const auto& content) { return content->IsItemType(); });
}

const std::vector<Ptr<ChicChoice>>& ChicChoice::ChicChoiceChildList()
{
    if (!_children)
        _children = IUserDataLookup::Instance()->GetChicChoiceListByParentChoice(ChicChoiceId);
    return *_children;
}

SeasonPass::RewardType ChicChoice::RewardType() const
{
    return SeasonPass::RewardTypeOf(RefundType);
}

OrderedMap<SeasonPass::RewardType, int> ChicChoice::BonusReward()
{
    // Two bought children that refund 100 and 50 of the same kind give one entry of 150. A child
    // not bought adds no entry, and RefundId plays no part in the key.
    OrderedMap<SeasonPass::RewardType, int> sums;
    for (const auto& child : ChicChoiceChildList()) {
        if (const auto state = child->UserChicChoice(); state && state->IsPurchased)
            sums[child->RewardType()] += child->RefundAmount;
    }
    return sums;
}

Ptr<UserChicChoice> ChicChoice::UserChicChoice() const
{
    return IUserDataLookup::Instance()->GetChicChoiceObject(ChicChoiceId);
}

TimeSpan ChicChoice::TimeLeft() const
{
    const auto state = UserChicChoice();
    // For an EndDate of 18:00 the result is 1.5 hours at 16:30 and minus 1 hour at 19:00. It is
    // not cut off at zero, so TimeLeftText passes negative seconds on to the converter.
    return state ? state->EndDate - TimeManager::Instance()->CurrentTime() : TimeSpan::Zero();
}

std::string ChicChoice::TimeLeftText() const
{
    return Converters::TimerText.Convert(TimeLeft().TotalSeconds(), 2).ToString();
}

void ChicChoice::DownLoad()
{
    // The two lists are read in step: bases[i] belongs to names[i], and an empty base means the
    // usual place. Each push to one needs a push to the other.
    std::vector<std::string> bases;
    std::vector<std::string> names;
    // A bundle of one currency shows that currency's sprite, which ships with the game: there is nothing to fetch.
    const auto& contents = ChicChoiceChicChoiceContents();
    // With no contents at all the size test fails before front() is reached, and the choice's own
    // picture is requested.
    if (!(ItemCount <= 1 && contents.size() == 1 && !contents.front()->IsItemType())) {
        bases.emplace_back();
        names.push_back(ImagePath());
    }
    for (const auto& content : ChicChoiceChicChoiceContents()) {
        if (!content->IsItemType())
            continue;
        bases.emplace_back();
        names.push_back(content->Thumbnail());
        // A content whose files cannot be listed costs only the rest of its own files.
        try {
            // Declared anew for each content, so that the folder of one prop does not carry over
            // to the next.
            std::string propsFolder;
            for (const std::string& name : content->AssetNameList()) {
                // If working out the base throws, neither list has grown yet, and they stay equal
                // in length.
                bases.push_back(content->DownloadBaseOf(name, propsFolder));
                names.push_back(name);
            }
        } catch (const std::exception& error) {
            Log::Exception(error);
            Log::Warning("{0}", content->ChicChoiceContentId);
        }
    }
    // IsReady only ever goes from false to true here: a failed load leaves it as it was, even
    // after an earlier success. Without the hook nothing is requested.
    if (const auto& load = RowServices::Get().LoadAssets)
        load(bases, names, Weak(this, [this](bool success) { IsReady = IsReady || success; }));
}

}
