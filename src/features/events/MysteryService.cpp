/*
 * Runs the mystery boxes of a timed period and the collections whose contents those boxes can
 * give. The constructor sorts the collections into a pool of those on offer, each with the
 * contents the player still lacks, and later level-ups and completed quests sort them again.
 * Opening a box draws a kind by weight, then a content from that pool, a product, a furniture or
 * an amount, and pays it out in one commit with the spent pick. A paid content leaves the pool,
 * which moves its collection's saved row on to progress or finish. Tables are read on first use
 * and then kept, so the lists handed out by reference are shared state.
 */
#include "features/events/MysteryService.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/user/UserData.h"
#include "data/user/UserMysteryBox.h"
#include "data/user/UserMysterySet.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/RewardData.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sqlite/TableQuery.h"
#include "foundation/time/GameTime.h"
#include "player/CurrencyType.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/analytics/TenjinService.h"

namespace Korrin::Services {

using State = MysteryService::UserMysterySetState;
using Box = DB::UserMysteryBox;
using Kind = DB::MysteryBoxTypeEnum;

namespace {

// Shared by the whole process and not tied to one service; a negative value means that the setting
// has not been read yet.
float periodHours = -1;

bool IsOneOf(const std::string& state, std::initializer_list<const char*> states)
{
    return std::ranges::any_of(states, [&](const char* each) { return state == each; });
}

// Both states count as used up: such a box can't be opened again, and its kind is out of the draw.
bool IsOpenedOrShown(const Box& box)
{
    return IsOneOf(box.State.Get(), {Box::BoxState::OPEN, Box::BoxState::SHOW});
}

/// The element kind that a content of a draw of this kind must have.
UnlockTypeEnum ContentTypeFor(Kind kind)
{
    // DrawContent compares the result with each content's unlock type. It is reached with the
    // three kinds named here, so the default is no part of a normal draw.
    switch (kind) {
    case Kind::Item: return UnlockTypeEnum::Item;
    case Kind::Pose: return UnlockTypeEnum::Pose;
    case Kind::Expression: return UnlockTypeEnum::Expression;
    default: return UnlockTypeEnum::NotSpecified;
    }
}

/// x drawn from [low, high], rounded to a multiple of `step` with halves away from zero.
int RoundedDraw(Random& random, int low, int high, int step)
{
    // At the lowest levels the coin ranges turn round.
    const int x = random.Next(std::min(low, high), std::max(low, high) + 1);
    // The division is done in double so that halves survive until the rounding: 25 with step 10
    // gives 2.5, then 3, then 30. The result can therefore lie outside the range: a draw from 3 to
    // 7 with step 10 gives 0 or 10.
    return RoundAway(static_cast<double>(x) / step) * step;
}

}

MysteryService::MysteryService(Ptr<UserDataService> userDataService)
    : _data(userDataService ? std::move(userDataService) : UserDataService::Instance()),
      // Seeded from the shared source's state at start-up, before the back end's answers can have moved it, so that
      // a script with a seed draws the same boxes again; a copy, so that the shared draws stay as they were.
      _random(static_cast<int64_t>(Random(Random::Shared()).NextBits() >> 1))
{
    // A completed quest can open a collection that requires it, so the whole pool is sorted again.
    if (const auto quests = GameServices::Quests())
        quests->OnQuestCompleted.Add(this, [this](const Ptr<QoxaQuest>&) { UpdateAvailableMysterySet(false); });
    if (const auto player = _data->UserData()) {
        // The level is remembered before the watch starts, so that a notice which brings no new
        // level does not run OnLevelUp.
        _watchedLevel = player->UserLevel;
        _levelWatch = player->UserLevel.Watch(Weak(this, [this] {
            const int level = _data->UserData()->UserLevel;
            if (level != _watchedLevel) {
                _watchedLevel = level;
                OnLevelUp(level);
            }
        }));
    }
    // This must come before the update: it moves the end dates and puts the rows back to NONE, and
    // the update then classifies them by the new dates.
    ExtendMysteryDate();
    UpdateAvailableMysterySet(false);
    // Set after the first update, because SetMysterySetState starts bundle downloads for new
    // collections once this is true. Setting it earlier would start one for each collection that
    // turns new during construction.
    IsInitComplete = true;
    if (const auto game = GameController::Instance())
        game->AddGameTickAction(TimerKey, Weak(this, &MysteryService::OnGameTick));
}

MysteryService::~MysteryService() = default;

// --- The period and the boxes ---

float MysteryService::TimePeriod()
{
    // The setting is read once and kept. With no data service, or with a setting that does not
    // parse, the hours come out as 0 and the period becomes 24.
    if (periodHours < 0) {
        const auto data = UserDataService::Instance();
        const float hours =
            data
                ? TryParseFloat(data->GetGeneralConfigValue(DB::GeneralConfigType::MysteryBoxRefreshPeriod)).value_or(0)
                : 0;
        // A period of no length would refill the boxes on every tick.
        periodHours = hours > 0 ? hours : 24;
    }
    return periodHours;
}

void MysteryService::SetTimePeriod(float hours)
{
    // TimePeriod returns a value from 0 up just as given; a negative one makes it read the setting
    // again.
    periodHours = hours;
}

int MysteryService::Setting(DB::GeneralConfigType type) const
{
    // A missing setting has been reported by the lookup; it counts as 0.
    return TryParseInt(_data->GetGeneralConfigValue(type)).value_or(0);
}

std::vector<Ptr<DB::UserMysteryBox>>& MysteryService::UserMysteryBoxList()
{
    // Loaded once, after which this list stands for the table. RefreshBoxes adds its new rows here
    // as well, so both stay in step.
    if (!_boxesLoaded) {
        _boxes = _data->Table<Box>().ToList();
        _boxesLoaded = true;
    }
    return _boxes;
}

const std::vector<Ptr<DB::MysteryBoxRewardType>>& MysteryService::MysteryBoxRewardTypeList()
{
    if (!_rewardTypesLoaded) {
        _rewardTypes = _data->Table<DB::MysteryBoxRewardType>().ToList();
        _rewardTypesLoaded = true;
    }
    return _rewardTypes;
}

Random& MysteryService::RandomSource()
{
    return _random;
}

void MysteryService::InitializeMysteryBox()
{
    // OnLevelUp raises this flag when the feature unlocks; filling the boxes is what answers it.
    WaitingToInitialize = false;
    RefreshBoxes(BoxCount);
    _data->RefillMysteryPicks(true);
}

void MysteryService::RefreshBoxes(int count)
{
    auto& boxes = UserMysteryBoxList();
    // Rows are created just when the table holds none. Later periods reuse the same rows, and the
    // loop below stops at the shorter of the count and the list.
    if (boxes.empty()) {
        for (int i = 0; i < count; ++i) {
            auto box = New<Box>();
            box->State.SetSilently(Box::BoxState::CLOSE);
            box->ContentTypeName = DB::MysteryBoxRewardType::GetRewardTypeName(Kind::None);
            box->Create();
            boxes.push_back(box);
        }
    }
    for (int i = 0; i < count && i < static_cast<int>(boxes.size()); ++i)
        InitBox(Kind::None, boxes[i]);
    // A kind that ran out of candidates in the last period may be drawn again in the new one.
    IgnoredRewardType.clear();
}

void MysteryService::InitBox(Kind type, const Ptr<DB::UserMysteryBox>& box)
{
    // Kind None with id 0 marks a box whose prize has not been drawn. The prize is drawn on
    // opening, so a closed box holds nothing that the duplicate checks could trip over.
    box->ContentTypeName = DB::MysteryBoxRewardType::GetRewardTypeName(type);
    box->State = Box::BoxState::CLOSE;
    box->ContentId = 0;
    box->Amount = 0;
    box->Save();
}

void MysteryService::SetBoxState(const Ptr<DB::UserMysteryBox>& box, const std::string& state)
{
    box->State = state;
    box->Save();
}

void MysteryService::OnLevelUp(int level)
{
    // The test is for equality, so that level-ups beyond the unlock level do not start the first
    // period again.
    if (level == Setting(DB::GeneralConfigType::MysteryBoxUnlockLevel) && !GameServices::IsMysteryLocked()) {
        WaitingToInitialize = true;
        _data->CheckAndUpdateNextGachaDate();
    }
    // Runs on each level-up, since any level may be the one that a collection waits for.
    UpdateAvailableMysterySet(false);
}

void MysteryService::OnGameTick(float)
{
    // The counter falls by one on each tick, also while no check is due; this keeps it from
    // falling without end.
    if (_tickCountdown <= -1001)
        _tickCountdown = 0;
    // Below the unlock level the period has never started and its end lies at the minimum date; the check would
    // start the feature early.
    if (!GameServices::IsMysteryLocked() && Vessa::GameTime::IsStartGameServerTimeReady()) {
        // The remaining time turns negative once the period is over. The check runs in the first
        // second after the end, as -0.5 truncates to 0, and then again around each full minute, as
        // with -60.5, in case the date has not moved on.
        const TimeSpan remain = RefreshRemainTime();
        if (remain.TotalSeconds() <= 0 && Truncate(remain.TotalSeconds()) % 60 == 0 && _tickCountdown <= 0) {
            _data->CheckAndUpdateNextGachaDate();
            // Without this pause the check would run on every tick of the matching second. Set to
            // 10 and lowered to 9 in the same tick, it lets the next check through ten ticks later
            // at the earliest.
            _tickCountdown = 10;
        }
    }
    --_tickCountdown;
}

TimeSpan MysteryService::RefreshRemainTime() const
{
    // Measured on the server's clock, so changing the device's clock does not shorten the wait.
    // The result is negative when the period has passed.
    return _data->UserData()->NextMysteryBoxDate.Get() - Vessa::GameTime::ServerNow();
}

int MysteryService::MysteryBoxRefreshGemCost() const
{
    return Setting(DB::GeneralConfigType::MysteryBoxGemToRefreshTimePeriod);
}

bool MysteryService::HasMysteryBoxPickLeft() const
{
    return _data->UserData()->MysteryBoxPick > 0;
}

int MysteryService::FirstItemIdToGet() const
{
    return Setting(DB::GeneralConfigType::MysteryBoxFirstPickItem);
}

bool MysteryService::IsUnlockFirstItem() const
{
    return _data->HasUserUnlockItem(UnlockTypeEnum::Item, FirstItemIdToGet());
}

int MysteryService::FirstPackGemAmount()
{
    // A negative value means not read yet; a setting of 0 is therefore kept and not looked up
    // again.
    if (_firstPackGems < 0)
        _firstPackGems = Setting(DB::GeneralConfigType::MysteryBoxFirstPickGems);
    return _firstPackGems;
}

std::vector<Kind> MysteryService::TypeWeightPool()
{
    // The forced pool is used as it is, past the weights, the kinds already opened and the ignored
    // ones.
    if (CheatMysteryBoxType)
        return *CheatMysteryBoxType;
    // Each kind stands in the pool as often as its weight, so an even draw over the entries is a
    // weighted draw over the kinds. Weights 3 and 1 give four entries and a chance of 3 in 4 for
    // the first.
    std::vector<Kind> pool;
    for (const auto& row : MysteryBoxRewardTypeList()) {
        const Kind kind = row->RewardType();
        // A kind that already lies in an opened or shown box is left out, so the boxes of a period
        // differ in kind while the pool lasts. Closed boxes do not count.
        const bool taken = std::ranges::any_of(UserMysteryBoxList(), [&](const Ptr<Box>& box) {
            return IsOpenedOrShown(*box) && box->RewardType() == kind;
        });
        if (taken || IsIgnoredRewardType(kind))
            continue;
        // A negative weight would turn into a huge unsigned count in the insert, hence the floor
        // at 0.
        pool.insert(pool.end(), std::max(0, row->Weight), kind);
    }
    return pool;
}

bool MysteryService::IsIgnoredRewardType(Kind type) const
{
    return Contains(IgnoredRewardType, type);
}

bool MysteryService::IsUserMysteryBoxContain(Kind type, int id)
{
    // Looks at the boxes in every state. A box being drawn does not block itself, because
    // GenerateRewardItem sets its id to 0 before the candidates are gathered.
    return std::ranges::any_of(UserMysteryBoxList(),
                               [&](const Ptr<Box>& box) { return box->RewardType() == type && box->ContentId == id; });
}

int MysteryService::GetRewardAmount(Kind type)
{
    // The coin and experience ranges grow with the level. At level 1 the low coin range is 28 to
    // 20, which RoundedDraw turns into 20 to 28; that rounds to 20 or 30, and the added 25 makes
    // 45 or 55.
    const int level = _data->UserData()->UserLevel;
    auto& random = RandomSource();
    switch (type) {
    case Kind::LowCash: return RoundedDraw(random, 8 * level + 20, 20 * level, 10) + 25;
    case Kind::MediumCash: return RoundedDraw(random, 12 * level + 50, 40 * level, 50) + 50;
    case Kind::HighCash: return RoundedDraw(random, 25 * level + 70, 100 * level, 100) + 70;
    case Kind::LowGem:
    // The upper bound of Next is exclusive: this gives 1 or 2, and the high gem draw below gives 5
    // to 10.
    case Kind::Ticket: return random.Next(1, 3);
    case Kind::HighGem: return random.Next(5, 11);
    case Kind::XP: return RoundedDraw(random, 3 * level, 7 * level, 10);
    default: return 0;
    }
}

void MysteryService::GenerateRewardItem(const Ptr<DB::UserMysteryBox>& box, Kind type, bool checkOnly)
{
    // None asks for a kind by weight. The fallbacks pass a fixed kind instead, which skips this
    // draw.
    if (type == Kind::None) {
        const auto pool = TypeWeightPool();
        // The pool runs empty when each kind with a weight is already opened or ignored. The box
        // then pays low coins, or low gems if items were the first kind to run out.
        if (pool.empty())
            type = !IgnoredRewardType.empty() && IgnoredRewardType.front() == Kind::Item ? Kind::LowGem : Kind::LowCash;
        else
            type = pool.at(RandomSource().Next(static_cast<int>(pool.size())));
    }
    box->ContentTypeName = DB::MysteryBoxRewardType::GetRewardTypeName(type);
    // The box is cleared before any candidate is gathered, so that its earlier content is not
    // taken for a duplicate and no old amount stays beside a new id.
    box->State = Box::BoxState::CLOSE;
    box->ContentId = 0;
    box->Amount = 0;

    // The two first-time gifts replace whatever kind was drawn. A check-only run skips them, so it
    // does not use up the one-time gem flag.
    if (!checkOnly) {
        // Each real opening gives the first item until the player owns it; after that the gem pack
        // comes once, marked by its flag.
        if (!IsUnlockFirstItem()) {
            box->ContentTypeName = "item";
            box->ContentId = FirstItemIdToGet();
            box->Save();
            return;
        }
        const auto config = UserConfigService::Instance();
        if (config && !config->GetBool(UserConfigKey::FirstGachaGem)) {
            box->ContentTypeName = DB::MysteryBoxRewardType::GetRewardTypeName(Kind::LowGem);
            box->Amount = FirstPackGemAmount();
            config->SetBool(UserConfigKey::FirstGachaGem, true);
            box->Save();
            return;
        }
    }

    switch (type) {
    case Kind::Item:
    case Kind::Pose:
    case Kind::Expression: DrawContent(box, type, checkOnly); return;
    // Wallpaper and floor tiles come from the same furniture list, and DrawFurniture stores the
    // result as furniture.
    case Kind::Furniture:
    case Kind::Wallpaper:
    case Kind::FloorTile: DrawFurniture(box, checkOnly); return;
    default: box->Amount = GetRewardAmount(type); break;
    }
    box->Save();
}

void MysteryService::DrawContent(const Ptr<DB::UserMysteryBox>& box, Kind type, bool checkOnly)
{
    // The draw has three stages: contents of the collections on offer, then plain products, then
    // low gems. Each stage is tried when the one before has no candidate.
    const UnlockTypeEnum wanted = ContentTypeFor(type);
    std::vector<Ptr<DB::MysterySetContent>> candidates;
    // The pool's contents were checked for ownership at the last update and RemoveFromPool takes
    // out those won since, so ownership is not tested here again.
    for (const auto& content : GetGetchaMysteryContentsList())
        if (content->GetUnlockType() == wanted && !IsUserMysteryBoxContain(type, content->ContentId))
            candidates.push_back(content);

    auto& random = RandomSource();
    if (!candidates.empty()) {
        std::vector<Ptr<DB::MysterySet>> sets;
        for (const auto& content : candidates) {
            const auto entry = std::ranges::find_if(
                _pool, [&](const SetEntry& each) { return each.Set->MysterySetId == content->MysterySetId; });
            if (entry != _pool.end() && !Contains(sets, entry->Set))
                sets.push_back(entry->Set);
        }
        std::vector<Ptr<DB::MysterySet>> weighted;
        // The collection is drawn by weight first and its content evenly after that, so a large
        // collection gains nothing from its size. With weights 3 and 1 and contents 10 and 1, each
        // of the ten has a chance of 7.5% and the single one 25%.
        for (const auto& set : sets)
            weighted.insert(weighted.end(), std::max(0, set->Weight), set);
        // Sets without a weight still give their contents, with an even chance each.
        const auto& choices = weighted.empty() ? sets : weighted;
        const auto set = choices.at(random.Next(static_cast<int>(choices.size())));
        std::vector<Ptr<DB::MysterySetContent>> ofSet;
        for (const auto& content : candidates)
            if (content->MysterySetId == set->MysterySetId)
                ofSet.push_back(content);
        const auto chosen = ofSet.at(random.Next(static_cast<int>(ofSet.size())));
        // The kind's name was already stored by GenerateRewardItem, and the candidates match that
        // kind, so the id is all that is left to fill in.
        box->ContentId = chosen->ContentId;
        TypeItemHistory.push_back(fmt::format("MysterySet:{}:{}", set->MysterySetId, chosen->ContentId));
        box->Save();
        return;
    }

    const int level = _data->UserData()->UserLevel;
    std::vector<Ptr<DB::Product>> products;
    for (const auto& product : _data->ProductList() | std::views::values) {
        const int itemId = product->ItemId;
        // Leaves out products that are owned, hidden, above the player's level or already in a
        // box, and those tied to a deal, a gem price, a quest, a contest, a VIP level or a daily
        // date. DateTime::MinValue stands for no date.
        if (itemId > 0 && !_data->GetRewardDealSet(UnlockTypeEnum::Item, itemId) &&
            !IsUserMysteryBoxContain(Kind::Item, itemId) && level >= product->UnlockLevel && !product->IsHidden &&
            !_data->HasUserUnlockItem(UnlockTypeEnum::Item, itemId) && product->GemDesignCost == 0 &&
            product->UnlockQuestId == 0 && !_data->IsSpecialDealOrVIPItem(UnlockTypeEnum::Item, itemId) &&
            !_data->IsContestRewarditem(itemId) && product->QuestEventId == 0 && product->MinVipLevel == 0 &&
            product->DailyLimitedDate == DateTime::MinValue())
            products.push_back(product);
    }
    if (!products.empty()) {
        const auto product = products.at(random.Next(static_cast<int>(products.size())));
        // A product is an item whatever kind was drawn, so that opening unlocks that item.
        box->ContentTypeName = "item";
        box->ContentId = product->ItemId;
        TypeItemHistory.push_back(fmt::format("Product::{}", product->ItemId));
        box->Save();
        return;
    }
    // TypeWeightPool leaves items out from now on, until RefreshBoxes clears the list, so later
    // boxes do not run into the same empty search.
    IgnoredRewardType.push_back(Kind::Item);
    // The recursion ends at once: low gems take the default branch, which draws an amount. On a
    // real opening both first-time gifts are already behind us here.
    GenerateRewardItem(box, Kind::LowGem, checkOnly);
}

void MysteryService::DrawFurniture(const Ptr<DB::UserMysteryBox>& box, bool checkOnly)
{
    const int level = _data->UserData()->UserLevel;
    // Both modes refuse furniture that costs gems, lies above the level, belongs to a deal,
    // contest or event, or is already in a box. Strict mode also wants it visible, unowned and
    // free of quests; loose mode takes what is visible or owned, since a player can hold several
    // of one furniture.
    const auto passes = [&](const DB::Furniture& furniture, bool strict) {
        const int id = furniture.FurnitureId;
        const bool owned = _data->HasUserUnlockItem(UnlockTypeEnum::Furniture, id);
        if (IsUserMysteryBoxContain(Kind::Furniture, id) || furniture.GemCost != 0 || level < furniture.UnlockLevel ||
            _data->IsSpecialDealOrVIPItem(UnlockTypeEnum::Furniture, id) || _data->IsContestRewarditem(id) ||
            furniture.QuestEventId != 0)
            return false;
        return strict ? furniture.UnlockQuestId == 0 && !furniture.IsHidden && !owned : !furniture.IsHidden || owned;
    };
    const auto collect = [&](bool strict) {
        std::vector<Ptr<DB::Furniture>> list;
        for (const auto& furniture : _data->FurnitureList())
            if (passes(*furniture, strict))
                list.push_back(furniture);
        return list;
    };
    auto& random = RandomSource();
    // Half of the draws look for new furniture first. The loose list contains the strict one, so
    // when it is empty too there is nothing left to give.
    auto candidates = random.Next(2) == 0 ? collect(true) : std::vector<Ptr<DB::Furniture>>();
    if (candidates.empty())
        candidates = collect(false);
    if (candidates.empty()) {
        IgnoredRewardType.push_back(Kind::Furniture);
        GenerateRewardItem(box, Kind::LowGem, checkOnly);
        Log::Warning("no furniture found, get low gem instead.");
        box->Save();
        return;
    }
    const int index = random.Next(static_cast<int>(candidates.size()));
    Log::Info("count: {}, ran: {}", candidates.size(), index);
    // The name is written anew because the drawn kind may have been wallpaper or floor tile, while
    // GrantBox adds to the inventory for the furniture kind.
    box->ContentTypeName = "furniture";
    box->ContentId = candidates[index]->FurnitureId;
    box->Save();
}

void MysteryService::OpenMysteryBox(const Ptr<DB::UserMysteryBox>& box, bool checkOnly)
{
    if (IsOpenedOrShown(*box)) {
        Log::Warning("Box {} already Openned.", box->UserMysteryBoxId);
        return;
    }
    if (!HasMysteryBoxPickLeft())
        return;
    // A check run draws and saves a content and counts its kind, but pays nothing, takes no pick
    // and leaves the box closed.
    if (checkOnly) {
        GenerateRewardItem(box, Kind::None, checkOnly);
        ++TypeCountHistory[box->RewardType()];
        return;
    }
    // What the box holds, its payout, its state and the pick that it takes reach the save in one commit; a failed
    // one leaves the box closed and the pick unspent.
    const bool opened = SeasonPass::StoreClaim(
        [&] {
            // The draw comes first, because the unlock and the payout below read the kind, id and
            // amount that it writes into the box.
            GenerateRewardItem(box, Kind::None, checkOnly);
            const UnlockTypeEnum elementType = UnlockTypeOf(box->ContentTypeName);
            if (elementType != UnlockTypeEnum::NotSpecified && !_data->HasUserUnlockItem(elementType, box->ContentId))
                _data->AddUserUnlockItem(elementType, box->ContentId);
            GrantBox(*box);
            SetBoxState(box, Box::BoxState::OPEN);
            const auto player = _data->UserData();
            player->MysteryBoxPick -= 1;
            player->Save();
        },
        {});
    if (!opened)
        return;
    // Read after the commit, since a draw can end in another kind than it began with, such as low
    // gems when no item was left.
    const Kind kind = box->RewardType();
    ++TypeCountHistory[kind];
    const auto& types = MysteryBoxRewardTypeList();
    const auto row = std::ranges::find_if(types, [&](const auto& each) { return each->RewardType() == kind; });
    const int eventNumber = row == types.end() ? 0 : (*row)->MysteryBoxRewardTypeId;
    // The range test leans on the order of the Kind values: a kind placed between Item and Pose
    // would be reported by its content id. Expressions are named apart, and other kinds report
    // their amount.
    const bool isElement = kind >= Kind::Item && kind <= Kind::Pose;
    TenjinService::SendEvent(fmt::format("gacha_mystery_box_type_{}", eventNumber),
                             isElement || kind == Kind::Expression ? box->ContentId : box->Amount);
}

void MysteryService::GrantBox(const DB::UserMysteryBox& box)
{
    // The caller has already unlocked items, poses and expressions, so for them just the pool and
    // the collection's state change here. A product that belongs to no collection finds no match
    // and changes nothing.
    switch (box.RewardType()) {
    case Kind::Item:
    case Kind::Pose:
    case Kind::Expression: RemoveFromPool(box.ContentTypeName, box.ContentId); break;
    case Kind::Furniture:
        if (_data->GetFurniture(box.ContentId))
            _data->IncrementUserFurnitureInventory(box.ContentId);
        break;
    case Kind::LowCash:
    case Kind::MediumCash:
    case Kind::HighCash: _data->EarnCoin(box.Amount, TransactionPlace::MYSTERY_BOX); break;
    case Kind::LowGem:
    case Kind::HighGem: _data->EarnGem(box.Amount, TransactionPlace::MYSTERY_BOX); break;
    case Kind::Ticket: _data->EarnTicket(box.Amount, TransactionPlace::MYSTERY_BOX); break;
    case Kind::XP: _data->EarnXp(box.Amount); break;
    default: break;
    }
}

void MysteryService::ConvertCurrency(CurrencyType from, CurrencyType to, int amount, std::function<void(bool)> callBack)
{
    // Gems to tickets is the one pair handled. Other pairs return without calling callBack, so a
    // caller must not wait for an answer to them.
    if (from != CurrencyType::CURRENCY_GEM) {
        Log::Warning("Not defined convertion from: {}", EnumName(from));
        return;
    }
    if (to != CurrencyType::CURRENCY_TICKET)
        return;
    const auto game = GameController::Instance();
    if (!game) {
        if (callBack)
            callBack(false);
        return;
    }
    // The amount counts tickets, not gems: 3 tickets at a setting of 5 gems each cost 15 gems.
    const int price = GetGemAmount(CurrencyType::CURRENCY_TICKET, amount);
    // The tickets are paid in the gems' own commit.
    game->SpendCurrency(CurrencyType::CURRENCY_GEM, price,
                        Keep(this,
                             [callBack](bool spent) {
                                 if (callBack)
                                     callBack(spent);
                                 if (spent)
                                     TenjinService::SendEvent("earn_ticket_by_gem_convert", 1);
                             }),
                        TransactionPlace::UNLOCK_MYSTERY_CONTENT, false, "",
                        Keep(this, [this, amount] { _data->EarnTicket(amount, TransactionPlace::GEM_CONVERT); }));
}

int MysteryService::GetGemAmount(CurrencyType from, int amount)
{
    if (from != CurrencyType::CURRENCY_TICKET) {
        Log::Warning("Not defined gem convertion from: {}", EnumName(from));
        return 0;
    }
    return amount * Setting(DB::GeneralConfigType::MysteryBoxGemsPerTicket);
}

// --- The collections ---

const std::vector<MysteryService::SetEntry>& MysteryService::FullMysterySetDict()
{
    // Built once, with an entry for each set even if it has no contents. Pool entries share the
    // same set objects, so a changed end date is seen everywhere.
    if (!_fullSets) {
        const auto contents = _data->Table<DB::MysterySetContent>().ToList();
        std::vector<SetEntry> sets;
        for (const auto& set : _data->Table<DB::MysterySet>().ToList()) {
            SetEntry entry{set, {}};
            for (const auto& content : contents)
                if (content->MysterySetId == set->MysterySetId)
                    entry.Contents.push_back(content);
            sets.push_back(std::move(entry));
        }
        // The item ids of rewards and contents are gathered in the same pass, which gives
        // IsMysteryRewardOrContentItem a plain list to search.
        _itemIds.clear();
        for (const auto& entry : sets)
            if (entry.Set->RewardContentTypeName == "item")
                _itemIds.push_back(entry.Set->RewardContentId);
        for (const auto& entry : sets)
            for (const auto& content : entry.Contents)
                if (content->ContentTypeName == "item")
                    _itemIds.push_back(content->ContentId);
        _fullSets = std::move(sets);
    }
    return *_fullSets;
}

std::vector<Ptr<DB::MysterySet>> MysteryService::MysterySetGachaPool() const
{
    std::vector<Ptr<DB::MysterySet>> sets;
    for (const auto& entry : _pool)
        sets.push_back(entry.Set);
    return sets;
}

bool MysteryService::IsInGachaPool(int mysterySetId) const
{
    return std::ranges::any_of(_pool, [&](const SetEntry& entry) { return entry.Set->MysterySetId == mysterySetId; });
}

std::vector<Ptr<DB::UserMysterySet>>& MysteryService::UserMysterySetList()
{
    if (!_userSetsLoaded) {
        _userSets = _data->Table<DB::UserMysterySet>().ToList();
        _userSetsLoaded = true;
    }
    return _userSets;
}

void MysteryService::SetUserMysterySetList(std::vector<Ptr<DB::UserMysterySet>> rows)
{
    // Marking the rows as loaded keeps a later read of the table from replacing them. The pool
    // keeps its old sorting until the next UpdateAvailableMysterySet.
    _userSets = std::move(rows);
    _userSetsLoaded = true;
}

Ptr<DB::UserMysterySet> MysteryService::GetUserMysterySet(int mysterySetId)
{
    return FirstOrDefault(UserMysterySetList(),
                          [&](const Ptr<DB::UserMysterySet>& row) { return row->MysterySetId == mysterySetId; });
}

Ptr<DB::MysterySet> MysteryService::GetMysterySetById(int id) const
{
    // The cast lets a const lookup fill the cache on first use; the other const lookups below do
    // the same.
    const auto& sets = const_cast<MysteryService*>(this)->FullMysterySetDict();
    const auto entry = std::ranges::find_if(sets, [&](const SetEntry& each) { return each.Set->MysterySetId == id; });
    return entry == sets.end() ? nullptr : entry->Set;
}

Ptr<DB::MysterySet> MysteryService::GetMysterySet(const DB::UserMysterySet& row) const
{
    return GetMysterySetById(row.MysterySetId);
}

Ptr<DB::MysterySet> MysteryService::GetMysterySet(const DB::UserMysteryBox& box) const
{
    // Searches contents by type name and id together, not rewards, and returns the first set that
    // fits or null.
    for (const auto& entry : const_cast<MysteryService*>(this)->FullMysterySetDict())
        for (const auto& content : entry.Contents)
            if (content->ContentTypeName == box.ContentTypeName && content->ContentId == box.ContentId)
                return entry.Set;
    return nullptr;
}

Ptr<DB::MysterySet> MysteryService::GetMysterySet(UnlockTypeEnum type, int id) const
{
    const std::string name = UnlockTypeName(type);
    for (const auto& entry : const_cast<MysteryService*>(this)->FullMysterySetDict()) {
        // Within a set the reward is tried before the contents, and an earlier set wins over a
        // later one.
        if (UnlockTypeOf(entry.Set->RewardContentTypeName) == type && entry.Set->RewardContentId == id)
            return entry.Set;
        for (const auto& content : entry.Contents)
            if (content->ContentTypeName == name && content->ContentId == id)
                return entry.Set;
    }
    return nullptr;
}

const std::vector<Ptr<DB::MysterySetContent>>& MysteryService::ContentsOf(const DB::MysterySet& set) const
{
    // An unknown set needs an empty list that outlives the call, because the result is a
    // reference.
    static const std::vector<Ptr<DB::MysterySetContent>> none;
    const auto& sets = const_cast<MysteryService*>(this)->FullMysterySetDict();
    const auto entry =
        std::ranges::find_if(sets, [&](const SetEntry& each) { return each.Set->MysterySetId == set.MysterySetId; });
    return entry == sets.end() ? none : entry->Contents;
}

bool MysteryService::IsRewardItem(UnlockTypeEnum type, int id) const
{
    return std::ranges::any_of(const_cast<MysteryService*>(this)->FullMysterySetDict(), [&](const SetEntry& entry) {
        return UnlockTypeOf(entry.Set->RewardContentTypeName) == type && entry.Set->RewardContentId == id;
    });
}

bool MysteryService::IsMysteryContentItem(int itemId) const
{
    for (const auto& entry : const_cast<MysteryService*>(this)->FullMysterySetDict())
        for (const auto& content : entry.Contents)
            if (content->ContentTypeName == "item" && content->ContentId == itemId)
                return true;
    return false;
}

bool MysteryService::IsMysteryRewardOrContentItem(UnlockTypeEnum type, int id) const
{
    if (type != UnlockTypeEnum::Item) {
        Log::Warning("Undefined type: {}", EnumName(type));
        return false;
    }
    // Called for its side effect: _itemIds is empty until the sets have been built.
    const_cast<MysteryService*>(this)->FullMysterySetDict();
    return Contains(_itemIds, id);
}

bool MysteryService::HasUnlocked(const DB::MysterySetContent& content) const
{
    return _data->HasUserUnlockItem(content);
}

bool MysteryService::HasUnlockedAllItems(const Ptr<DB::MysterySet>& set) const
{
    // A set without contents counts as complete, since all_of is true for an empty list. The set
    // must not be null.
    return std::ranges::all_of(ContentsOf(*set), [&](const auto& content) { return HasUnlocked(*content); });
}

int MysteryService::GetUnlockedItemCount(const Ptr<DB::MysterySet>& set) const
{
    return static_cast<int>(
        std::ranges::count_if(ContentsOf(*set), [&](const auto& content) { return HasUnlocked(*content); }));
}

std::vector<Ptr<DB::MysterySetContent>>
MysteryService::GetGetchaMysteryContentsList(const Ptr<DB::MysterySet>& set) const
{
    // A null set asks for the contents of the whole pool. Contents that the player owned at the
    // last update are not among them.
    std::vector<Ptr<DB::MysterySetContent>> contents;
    for (const auto& entry : _pool)
        if (!set || entry.Set->MysterySetId == set->MysterySetId)
            contents.insert(contents.end(), entry.Contents.begin(), entry.Contents.end());
    return contents;
}

DateTime MysteryService::SetNow() const
{
    const auto game = GameController::Instance();
    // Counts on from the game's start time by the elapsed game seconds; without a game controller
    // the device's UTC clock is used.
    return (game ? game->StartGameTimeInUTC() : Clock::UtcNow()).AddSeconds(game ? Vessa::GameTime::Time() : 0);
}

bool MysteryService::IsLimitSetOutdated(const DB::MysterySet& set) const
{
    // A set is still running at the exact moment of its end, and the trigger test below counts a
    // set as started at the exact moment of its start.
    return (set.EndTime - SetNow()).TotalSeconds() < 0;
}

bool MysteryService::IsTriggerSetReady(const DB::MysterySet& set) const
{
    return (set.StartTime - SetNow()).TotalSeconds() <= 0;
}

bool MysteryService::IsQuestUnlocked(const DB::MysterySet& set) const
{
    // Quest id 0 means that no quest is needed. If one is needed but there is no quest service,
    // the set stays closed.
    if (set.RequiredQuestId == 0)
        return true;
    const auto quests = GameServices::Quests();
    return quests && set.IsQuestUnlocked(*quests);
}

bool MysteryService::IsLevelUnlocked(const DB::MysterySet& set) const
{
    return set.IsLevelUnlocked(*_data);
}

void MysteryService::UpdateAvailableMysterySet(bool isCheat)
{
    // The new pool is built aside and swapped in at the end. Listeners that hear of state changes
    // during the update still see the old pool whole.
    std::vector<SetEntry> pool;
    const auto update = [&] {
        for (const auto& entry : FullMysterySetDict()) {
            if (!UpdateOrCreateUserMysterySet(entry.Set, isCheat))
                continue;
            SetEntry available{entry.Set, {}};
            for (const auto& content : entry.Contents)
                if (!HasUnlocked(*content))
                    available.Contents.push_back(content);
            pool.push_back(std::move(available));
        }
    };
    // The sets' rows that this creates or moves on are written in one commit.
    if (_data)
        _data->Atomically(update);
    else
        update();
    _pool = std::move(pool);
    const auto& rows = UserMysterySetList();
    // Sent after the swap, so that listeners to this count find the new pool in place.
    OnMysterySetUpdated.Raise(
        static_cast<int>(std::ranges::count_if(rows, [](const auto& row) { return row->State.Get() == State::NEWS; })));
}

bool MysteryService::UpdateOrCreateUserMysterySet(const Ptr<DB::MysterySet>& set, bool isCheat)
{
    if (const auto row = GetUserMysterySet(set->MysterySetId))
        return ClassifyExistingRow(row, *set, isCheat);
    auto row = New<DB::UserMysterySet>();
    row->MysterySetId = set->MysterySetId;
    row->State.SetSilently(State::NONE);
    row->Create();
    // The row joins the list before it is classified, because classifying announces the change and
    // a listener may look the row up.
    UserMysterySetList().push_back(row);
    ClassifyNewRow(row, *set, isCheat);
    return isCheat || IsOneOf(row->State.Get(), {State::READY, State::NEWS, State::PROGRESS});
}

void MysteryService::ClassifyNewRow(const Ptr<DB::UserMysterySet>& row, const DB::MysterySet& set, bool isCheat)
{
    const DateTime now = SetNow();
    const char* lapsed = isCheat ? State::NEWS : State::OUTDATE;
    if (set.IsDurationSet() || set.IsTimeLimitSet()) {
        // A duration set runs from the moment its row is made: first seen at noon with 48 hours,
        // it ends at noon two days later. Other timed sets share the fixed end date.
        const DateTime end = set.IsDurationSet() ? now + set.DurationTimeSpan() : set.EndTime;
        if (set.IsTimeTriggeredSet()) {
            // Before its start a triggered set takes neither branch and keeps the state NONE,
            // which a later update picks up.
            if (IsTriggerSetReady(set)) {
                row->EndTime = end;
                row->State = State::NEWS;
            }
            if (IsLimitSetOutdated(set))
                row->State = lapsed;
        } else if (!IsLimitSetOutdated(set)) {
            row->EndTime = end;
            row->State = State::NEWS;
        } else {
            row->State = lapsed;
        }
    } else {
        row->State = State::NEWS;
    }
    // The locks are tested last so that they override the result of the timing, and a quest still
    // open hides a set whose level is also too low.
    if (!IsQuestUnlocked(set))
        row->State = State::HIDDEN;
    else if (!IsLevelUnlocked(set))
        row->State = State::LOCK;
    // The state is already in place; passing it through again saves the row, updates
    // NewMysterySetCount and sends the event.
    SetMysterySetState(row, row->State.Get());
}

bool MysteryService::ClassifyExistingRow(const Ptr<DB::UserMysterySet>& row, const DB::MysterySet& set, bool isCheat)
{
    const std::string state = row->State.Get();
    // Both states mean that all contents were collected, so the row leaves the classification here
    // until ExtendMysteryDate resets a finished one.
    if (IsOneOf(state, {State::FINISH, State::REWARD}))
        return false;
    if (isCheat)
        return true;
    const Ptr<DB::MysterySet> key = GetMysterySetById(set.MysterySetId);
    const bool level = IsLevelUnlocked(set);
    const bool quest = IsQuestUnlocked(set);
    if (set.IsTimeLimitSet() || set.IsDurationSet()) {
        // The fixed end date is copied again on each update, so a moved date reaches existing
        // rows. A row with just a duration keeps the end it was given at creation.
        if (set.IsTimeLimitSet())
            row->EndTime.SetSilently(set.EndTime);
        if (set.IsTimeTriggeredSet()) {
            if (!IsTriggerSetReady(set)) {
                SetMysterySetState(row, State::HIDDEN);
                return false;
            }
            if (level && quest)
                SetMysterySetState(row, State::NEWS);
        }
        const bool outdated = IsLimitSetOutdated(set);
        const int collected = GetUnlockedItemCount(key);
        const int total = static_cast<int>(ContentsOf(set).size());
        // With its quest open a timed set is not on offer in any case, but one that has run out
        // incomplete is still marked as outdated.
        if (!quest) {
            if (outdated && collected < total)
                SetMysterySetState(row, State::OUTDATE);
            return false;
        }
        if (outdated) {
            // After the end an incomplete set is lost, while a complete one keeps its place:
            // REWARD if its reward is already owned, FINISH if not.
            if (collected < total)
                SetMysterySetState(row, State::OUTDATE);
            else
                SetMysterySetState(
                    row, _data->HasUserUnlockItem(UnlockTypeOf(set.RewardContentTypeName), set.RewardContentId)
                             ? State::REWARD
                             : State::FINISH);
            return false;
        }
        if (!HasUnlockedAllItems(key)) {
            // A set below its level is not on offer yet; one that has just become so is announced as new.
            if (!level)
                return false;
            // The state is read from the row again, because the trigger branch above may have
            // changed it since the copy was taken.
            if (IsOneOf(row->State.Get(), {State::NONE, State::HIDDEN, State::LOCK}))
                SetMysterySetState(row, State::NEWS);
            return true;
        }
        SetMysterySetState(row, State::FINISH);
        return false;
    }
    // Sets without a time limit come this way. A waiting one becomes new once level, quest and
    // start time all allow it; any other state, such as OUTDATE, stays out of the pool.
    if (!IsOneOf(state, {State::NEWS, State::READY, State::PROGRESS})) {
        if (IsOneOf(state, {State::HIDDEN, State::NONE, State::LOCK}) && level && quest &&
            (!set.IsTimeTriggeredSet() || IsTriggerSetReady(set))) {
            SetMysterySetState(row, State::NEWS);
            return true;
        }
        return false;
    }
    if (!HasUnlockedAllItems(key)) {
        // Passing the unchanged state still saves the row and puts a NEWS or PROGRESS id back into
        // NewMysterySetCount if it is not there.
        SetMysterySetState(row, state);
        return true;
    }
    SetMysterySetState(row, State::FINISH);
    return false;
}

void MysteryService::SetMysterySetState(const Ptr<DB::UserMysterySet>& row, const std::string& state)
{
    // All changes go to a copy of the id list, which is stored in one piece at the end, so
    // listeners do not see it half edited.
    auto ids = NewMysterySetCount.Get();
    const int id = row->MysterySetId;
    // The old state must be read before the row is overwritten, as the step from old to new
    // decides whether the id leaves the list.
    const std::string current = row->State.Get();
    if (state == State::OUTDATE)
        std::erase(ids, id);
    if ((IsOneOf(current, {State::NEWS, State::PROGRESS, State::FINISH}) &&
         IsOneOf(state, {State::READY, State::REWARD})) ||
        (current == State::NEWS && state == State::PROGRESS))
        std::erase(ids, id);
    row->State = state;
    row->Save();
    if (IsOneOf(state, {State::PROGRESS, State::NEWS, State::FINISH})) {
        // An id stands in the list once, however often the same state is set.
        if (!Contains(ids, id))
            ids.push_back(id);
        if (state == State::FINISH)
            TenjinService::SendEvent("complete_collection", id);
        if (state == State::NEWS) {
            TenjinService::SendEvent("unlock_collection", id);
            if (const auto bundles = GameServices::Bundles(); bundles && IsInitComplete)
                bundles->DownloadMysterySet(id, {});
        }
    }
    // Storing silently and then notifying announces each call, even when the list of ids came out
    // the same.
    NewMysterySetCount.SetSilently(std::move(ids));
    NewMysterySetCount.Notify();
}

void MysteryService::SetMysterySetState(int mysterySetId, const std::string& state)
{
    // An id without a row is passed over without notice.
    if (const auto row = GetUserMysterySet(mysterySetId))
        SetMysterySetState(row, state);
}

Ptr<DB::UserMysterySet> MysteryService::RemoveFromPool(const std::string& typeName, int contentId)
{
    // The type counts too: a pose and an item may share an id.
    for (auto& entry : _pool) {
        const auto content = std::ranges::find_if(entry.Contents, [&](const Ptr<DB::MysterySetContent>& each) {
            return each->ContentId == contentId && each->ContentTypeName == typeName;
        });
        if (content == entry.Contents.end())
            continue;
        // The erase invalidates the iterator, which is harmless because the method returns before
        // using it again. One call removes one content from one set.
        entry.Contents.erase(content);
        const auto row = GetUserMysterySet(entry.Set->MysterySetId);
        // Taking one of three contents leaves two and gives PROGRESS; taking the last gives
        // FINISH. The emptied entry stays in the pool until the next update.
        if (row)
            SetMysterySetState(row, entry.Contents.empty() ? State::FINISH : State::PROGRESS);
        return row;
    }
    // Null tells the caller that no set on offer held the content, so no state changed.
    return nullptr;
}

Ptr<DB::UserMysterySet> MysteryService::AddMysterySetContentItem(const Ptr<DB::MysterySetContent>& content)
{
    // The unlock comes first, so that listeners to the state change already see the content as
    // owned.
    _data->AddUserUnlockItem(*content);
    return RemoveFromPool(content->ContentTypeName, content->ContentId);
}

void MysteryService::ExtendMysteryDate()
{
    const auto game = GameController::Instance();
    if (!game)
        return;
    for (const int id : game->ExtendCollectionIds) {
        // The new date goes into the cached set and is not saved here, so it has to be applied
        // again on each start.
        if (const auto set = GetMysterySetById(id))
            set->EndTime = game->ExtendCollectionDate;
        const auto row = GetUserMysterySet(id);
        // A row whose reward was taken keeps its state. Others, outdated and finished ones
        // included, go back to NONE, and the next update judges them afresh by the new date.
        if (row && row->State.Get() != State::REWARD) {
            row->EndTime = game->ExtendCollectionDate;
            row->State = State::NONE;
            row->Save();
        }
    }
}

}

DESCRIBE(Korrin::Services::MysteryService)
{
    FIELDS(NewMysterySetCount);
}
