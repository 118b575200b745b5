/*
 * Joins a quest definition, the player's state on it and the read mark from the preferences into
 * what the dialogues show. SetQuestId or SetQuestStateId comes first, taking the records from
 * QuestManager; the getters then work on those, and without a quest they give empty texts, 0 or a
 * fallback. App names and paths are looked up in AppsPriorityManager at each call. Slide lists are
 * parsed at their first read and kept.
 */
#include "social/orbly/ClientQuestData.h"

#include "foundation/preferences/Preferences.h"
#include "runtime/text/Parse.h"
#include "social/orbly/AppsPriorityManager.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/QuestManager.h"

using Vessa::IO::Preferences;

namespace Vessa::Orbly {
namespace {
OptionalText TextIn(const Json& table, std::string_view key)
{
    const Json* value = table.Find(key);
    return value ? value->AsText() : std::nullopt;
}
}

int CrossPromoSlide::AnimationId(int index) const
{
    // Each level is checked before the next is opened. A set of [[[12, 34]]] gives 12 for the face
    // and 34 for the body, while [[[12]]] gives 12 and 0.
    if (!AnimationSet.IsList() || AnimationSet.Count() == 0 || !AnimationSet.At(0).IsList() ||
        AnimationSet.At(0).Count() == 0)
        return 0;
    const Json& pair = AnimationSet.At(0).At(0);
    if (!pair.IsList() || pair.Count() <= index)
        return 0;
    return TryParseInt(pair.At(index).ToString()).value_or(0);
}

void ClientQuestData::SetQuestId(int questId)
{
    _quest = QuestManager::Instance().GetQuest(questId);
    _hasRead = _quest && Preferences::Instance()->GetInt(GetHasReadString(questId)) > 0;
}

void ClientQuestData::SetQuestStateId(int questStateId)
{
    _questState = QuestManager::Instance().GetQuestState(questStateId);
    // The quest is taken through SetQuestId, so the read mark is loaded with it. An unknown state
    // id leaves the quest as it was.
    if (_questState)
        SetQuestId(_questState->QuestId);
    if (!_quest || _quest->QuestId == 0)
        _questState = nullptr;
}

namespace {
constexpr auto MakerPage = "https://qoxa.game/";

// Null stands both for no quest and for an app that is not in the list, so the callers need a
// single test.
Ptr<::Orbly::Models::DB::NewAppsPriority> AppOf(const Ptr<::Orbly::Models::DB::InitialQuest>& quest, bool target)
{
    return quest ? AppsPriorityManager::Instance().GetAppsInfo(target ? quest->TargetApp : quest->BelongApp) : nullptr;
}
}

std::string ClientQuestData::BelongApps() const
{
    const auto app = AppOf(_quest, false);
    return app ? app->AppShortForm : "";
}

std::string ClientQuestData::TargetApps() const
{
    const auto app = AppOf(_quest, true);
    return app ? app->AppShortForm : "";
}

std::string ClientQuestData::TargetAppsFullName() const
{
    const auto app = AppOf(_quest, true);
    return app ? app->AppName : "";
}

std::string ClientQuestData::TargetAppsURL() const
{
    const auto app = AppOf(_quest, true);
    return app ? app->AndroidPath : MakerPage;
}

std::string ClientQuestData::QuestState() const
{
    return _questState ? _questState->State : "not_accepted";
}

// The member pointer names the column to parse, which lets all JSON getters share this one test
// for a missing quest.
Json ClientQuestData::Decoded(std::string Quest::* column) const
{
    return _quest ? GlobalData::GetJsonData((*_quest).*column) : Json();
}

const std::vector<CrossPromoSlide>& ClientQuestData::SlidesOf(std::optional<std::vector<CrossPromoSlide>>& cache,
                                                              const Json& json) const
{
    if (cache)
        return *cache;
    // Filled before parsing, so that a dialogue without slides is remembered as an empty list and
    // not parsed again. The returned reference points into this object and must not outlive it.
    cache.emplace();
    const Json slides = json["slides"];
    if (slides.IsList())
        for (const Json& slide : slides.Items())
            cache->push_back({TextIn(slide, "title"), TextIn(slide, "content"), TextIn(slide, "avatar"),
                              slide["animation_set"].IsList() ? slide["animation_set"] : Json()});
    return *cache;
}

const std::vector<CrossPromoSlide>& ClientQuestData::OpeningSlideList() const
{
    // The cache is tested here as well, because the argument OpenJson() would otherwise be parsed
    // on each call before SlidesOf could return the kept list.
    return _opening ? *_opening : SlidesOf(_opening, OpenJson());
}

const std::vector<CrossPromoSlide>& ClientQuestData::ClosingSlideList() const
{
    return _closing ? *_closing : SlidesOf(_closing, ClosingJson());
}

const std::vector<CrossPromoSlide>& ClientQuestData::GreetingSlideList() const
{
    return _greeting ? *_greeting : SlidesOf(_greeting, GreetingJson());
}

const std::vector<CrossPromoSlide>& ClientQuestData::FarewellSlideList() const
{
    return _farewell ? *_farewell : SlidesOf(_farewell, FarewellJson());
}

OptionalText ClientQuestData::ButtonText(std::string_view info, std::string_view key, std::string_view openingKey) const
{
    if (!_quest)
        return std::string();
    // Kept in a local, since `part` points into it. A key found here wins even when its value is
    // no text, which gives none; the opening JSON is asked only when the key is missing.
    const Json button = ButtonJson();
    if (const Json* part = button.Find(info); part && part->Contains(key))
        return TextIn(*part, key);
    const Json opening = OpenJson();
    return opening.Contains(openingKey) ? TextIn(opening, openingKey) : OptionalText(std::string());
}

int ClientQuestData::RewardOf(std::string_view key) const
{
    if (!_quest)
        return 0;
    return TryParseInt(Reward()[key].ToString()).value_or(0);
}

void ClientQuestData::SetHasRead(bool read)
{
    _hasRead = read;
    // Without a stored quest there is no key to write the mark under, so the flag falls back to
    // false.
    if (_quest && _quest->QuestId > 0)
        SetQuestHasRead(_quest->QuestId, read);
    else
        _hasRead = false;
}

std::string ClientQuestData::ToString() const
{
    return fmt::format("ClientQuestData {} ({})", QuestId(), TargetApps());
}

std::string ClientQuestData::GetHasReadString(int questId)
{
    // Quest 12 is kept as "cross_quest_12"; another form would lose the marks already stored.
    return "cross_quest_" + std::to_string(questId);
}

// Changes the preference alone: an object made earlier keeps its own flag until it is set again.
void ClientQuestData::SetQuestHasRead(int questId, bool read)
{
    const auto preferences = Preferences::Instance();
    preferences->SetInt(GetHasReadString(questId), read ? 1 : 0);
    preferences->Save();
}

void ClientQuestData::ResetQuestHasRead()
{
    const auto preferences = Preferences::Instance();
    for (int id = 0; id < 300; ++id)
        if (preferences->HasKey(GetHasReadString(id)))
            preferences->DeleteKey(GetHasReadString(id));
    preferences->Save();
}

}
