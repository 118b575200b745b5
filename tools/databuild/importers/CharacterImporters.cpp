/*
 * Turns lines of the character, outfit, customer name, occasion, backdrop and dialog sheets into
 * database rows. An ImportRecord fills a new object from the cells it names and calls Create; one
 * dialog line can give up to four slides. Characters, occasions, backdrop ids and dialog ids also
 * go into the shared _data for later lookups. So the backdrops must be in _data before the dialog
 * lines that use them, and InsertQuestID, which joins quests to characters, needs both of those in
 * place.
 */
#include "databuild/importers/CharacterImporters.h"

#include "data/boutique/CustomerName.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/CharacterItem.h"
#include "data/quests/Quest.h"
#include "data/quests/Slide.h"
#include "data/quests/SlideBG.h"
#include "data/quests/Slideshow.h"
#include "runtime/Collections.h"

namespace Korrin::CSVImporters {

namespace {

// The ShopperAction of a quest that makes InsertQuestID tie the quest to its shopper.
constexpr int ShopperActionUnlock = 1;
// Number of column groups on a dialog line, numbered from 1: Speaker1 to Speaker3 and so on.
constexpr int ChoiceCount = 3;

// True for a missing cell or a plain 0. Text that is no number makes PlainInt empty, and an empty
// optional never equals 0, so "Hello" in PromptContent counts as filled.
bool IsNullOrZero(const Record& record, std::string_view header)
{
    return !record.Cell(header) || record.PlainInt(header) == 0;
}

/// The face and the body first, then the speaker, so that a line with several faults names the first of them.
void ReadSpeech(const Record& record, int group, DB::Slide& slide)
{
    // The group number is glued to the column name: "Face" in group 2 is read from "Face2".
    const auto header = [&](std::string_view name) { return fmt::format("{}{}", name, group); };
    record.Read({{header("Face"), slide.FaceAnimationAssetId},
                 {header("Body"), slide.BodyAnimationAssetId},
                 {header("Speaker"), slide.TargetCharacterId},
                 {header("Content"), slide.Content}});
}

}

// The id, type and name are checked before anything is written, so a line refused here leaves
// neither a database row nor an entry in Characters.
void CharacterImporter::ImportRecord(const Record& record)
{
    const auto person = New<DB::Character>();
    person->CharacterId = record.Int("CharacterId");
    // The cell as written, kept for the message about an empty name.
    const std::string idText = record.Text("CharacterId");
    if (person->CharacterId == 0)
        throw ArgumentError("characterId should not be zero!");
    person->CharacterType = record.Text("CharacterType");
    // The type must match an entry of AllTypes; there is no fallback type.
    if (!Contains(DB::CharacterType::AllTypes, person->CharacterType))
        throw ArgumentError("Invalid CharacterType = {}", person->CharacterType);
    person->Name = record.Text("CharacterName");
    if (person->Name.empty())
        throw ArgumentError("CharacterName can't be empty : {}", idText);
    person->DisplayName = record.Required("CharacterDisplayName");

    // The lenient cells first, then the rest in the order of the row's fields, so that a line's first bad cell is the
    // one told.
    person->ThinkAnimationIndex = record.PlainInt("ThinkAnimationIndex").value_or(0);
    // An empty cell or one that is no plain number becomes 0 here instead of failing the line.
    person->WaitAnimationIndex = record.PlainInt("WaitAnimationIndex").value_or(0);
    person->SpawnLevel = record.PlainInt("CustomerSpawnLevel").value_or(0);
    record.Read({{"Gender", person->Gender},
                 {"UnlockLevel", person->UnlockLevel},
                 {"BoutiqueId", person->BoutiqueId},
                 {"SpawnWeight", person->SpawnWeight},
                 {"AssistWeight", person->AssistWeight},
                 {"Starts Deactivated?", person->StartDeactivated}});
    person->CashChance = record.FloatOrZero("CashChance");
    person->GemChance = record.FloatOrZero("GemChance");
    person->TicketChance = record.FloatOrZero("TicketChance");
    person->XPChance = record.FloatOrZero("XPChance");
    person->RewardFactor = record.FloatOrZero("RewardFactor");
    person->PreferredOccasionChance = record.FloatOrZero("PreferredOccasionChance");
    // The occasions, then their weights, though the sheet sets each weight beside its occasion.
    record.Read({{"Occasion1", person->Occasion1},
                 {"Occasion2", person->Occasion2},
                 {"Occasion3", person->Occasion3},
                 {"Occasion4", person->Occasion4},
                 {"Occasion5", person->Occasion5},
                 {"Weight1", person->Weight1},
                 {"Weight2", person->Weight2},
                 {"Weight3", person->Weight3},
                 {"Weight4", person->Weight4},
                 {"Weight5", person->Weight5}});
    person->Create();
    // Added only after Create, so that InsertQuestID, which saves the character again, meets only
    // characters that got this far.
    _data.Characters.Add(person->CharacterId, person);
}

// Goes through the quests rather than the characters and looks up the shopper of each. When two
// quests unlock the same shopper, the one visited last sets UnlockQuestId.
void CharacterImporter::InsertQuestID(const ImportedData& data)
{
    for (const auto& [questId, quest] : data.Quests) {
        const auto shopper = data.Characters.ValueOr(quest->ShopperId);
        // The lookup gives null for a shopper who was not imported, so the pointer is tested
        // first. Quests with another action leave their shopper untouched.
        if (shopper && quest->ShopperId > 0 && quest->ShopperAction == ShopperActionUnlock) {
            shopper->UnlockQuestId = questId;
            shopper->Save();
        }
    }
}

// Both ids are tested before the object is made, so a zero in either throws and no row is written.
// The pair is not compared with the imported characters or items.
void CharacterOutfitImporter::ImportRecord(const Record& record)
{
    if (record.Int("CharacterId") == 0)
        throw ArgumentError("characterId should not be zero! {}", record.Text("CharacterName"));
    if (record.Int("ItemId") == 0)
        throw ArgumentError("Invalid ItemId = {}", record.Text("ItemId"));
    // The row goes to the database alone; nothing is put into _data for later importers.
    const auto worn = New<DB::CharacterItem>();
    record.Read(
        {{"CharacterItemId", worn->CharacterItemId}, {"CharacterId", worn->CharacterId}, {"ItemId", worn->ItemId}});
    worn->Create();
}

void CustomerNameImporter::ImportRecord(const Record& record)
{
    const auto name = New<DB::CustomerName>();
    record.Read({{"CustomerNameId", name->CustomerNameId}, {"CustomerName", name->Name}});
    name->Create();
}

void OccasionsImporter::ImportRecord(const Record& record)
{
    const auto occasion = New<DB::Occasions>();
    record.Read({{"OccasionID", occasion->OccasionId},
                 {"OccasionName", occasion->OccasionName},
                 {"Level", occasion->Level},
                 {"Starts Deactivated?", occasion->StartsDeactivated},
                 {"Boutique", occasion->BoutiqueId},
                 {"Weight", occasion->Weight},
                 {"OccasionRewardFactor", occasion->OccasionRewardfactor},
                 {"IconRGB", occasion->IconRGB}});
    occasion->Create();
    // Keyed by the id just read, so that later importers can find the occasion without asking the
    // database.
    _data.Occasions.Add(occasion->OccasionId, occasion);
}

void SlideBGImporter::ImportRecord(const Record& record)
{
    const auto backdrop = New<DB::SlideBG>();
    record.Read({{"ID", backdrop->SlideBGId},
                 {"DisplayName", backdrop->DisplayName},
                 {"Level", backdrop->Level},
                 {"Gradient", backdrop->Gradient}});
    backdrop->Create();
    // Only the id is kept: NewSlide needs to know no more than whether a backdrop exists.
    _data.SlideBGIds.insert(backdrop->SlideBGId);
}

// One line gives one "normal" slide, three "result" slides, or a "prompt" and three "choice"
// slides. Speaker2 decides between the first and the others, PromptContent between the last two.
void SlideshowImporter::ImportRecord(const Record& record)
{
    // A plain step reads only its first group: a sheet of plain steps still has the columns of the others.
    static const std::vector<std::string> stepColumns = [] {
        // Three prompt columns and five for each of the three groups make 18 names. The list is
        // static, so it is built on the first line and reused.
        std::vector<std::string> columns{"PromptContent", "PromptFace", "PromptBody"};
        for (int group = 1; group <= ChoiceCount; ++group)
            for (const char* name : {"Speaker", "Content", "Face", "Body", "BG"})
                columns.push_back(fmt::format("{}{}", name, group));
        return columns;
    }();
    // Must come before the branch below, which returns without touching groups 2 and 3.
    record.Declare(stepColumns);
    if (IsNullOrZero(record, "Speaker2")) {
        // A plain step takes sub-order 1 and so the columns of group 1.
        const auto slide = NewSlide(record, "normal", 1);
        // That step shows its backdrop alone.
        if (record.Text("SlideshowTag") != "Open-Tutorial NUX enter test" || record.Text("Order") != "3")
            ReadSpeech(record, 1, *slide);
        return slide->Create();
    }

    // The prompt is recognised by its text, not by its face or body.
    const bool asks = !IsNullOrZero(record, "PromptContent");
    if (asks) {
        // Sub-order 0 puts the prompt ahead of its choices, which take 1 to 3.
        const auto prompt = NewSlide(record, "prompt", 0);
        // The prompt has its own face, body and text but no speaker column, so it borrows
        // Speaker1, which the first choice reads as well.
        record.Read({{"PromptFace", prompt->FaceAnimationAssetId},
                     {"PromptBody", prompt->BodyAnimationAssetId},
                     {"Speaker1", prompt->TargetCharacterId},
                     {"PromptContent", prompt->Content}});
        prompt->Create();
    }
    // All three groups are written once Speaker2 is filled; an empty third group is not skipped.
    for (int group = 1; group <= ChoiceCount; ++group) {
        const auto slide = NewSlide(record, asks ? "choice" : "result", group);
        ReadSpeech(record, group, *slide);
        slide->Create();
    }
}

// Gives the dialog's id, creating its row when the tag is first met. Later lines with the same tag
// find the id in _data, so one tag makes one dialog.
int SlideshowImporter::SlideshowIdOf(const std::string& tag)
{
    if (!_data.Slideshows.contains(tag)) {
        const auto slideshow = New<DB::Slideshow>();
        slideshow->Code = tag;
        slideshow->Create();
        // The id is read after Create because nothing here sets it.
        _data.Slideshows.Add(tag, slideshow->SlideshowId);
    }
    return _data.Slideshows.at(tag);
}

// Fills what the slide types have in common and returns the slide unsaved: the caller adds the
// speech and must call Create itself.
Ptr<DB::Slide> SlideshowImporter::NewSlide(const Record& record, const char* type, int subOrder)
{
    const auto slide = New<DB::Slide>();
    slide->SlideshowId = SlideshowIdOf(record.Required("SlideshowTag"));
    slide->Order = record.Int("Order");
    slide->SubOrder = slide->NextSubOrder = subOrder;
    slide->SlideTypeString = type;
    slide->Target = "character";
    slide->Position = "left";
    // The prompt's sub-order 0 has no column of its own, so max makes it read BG1; sub-order 3
    // reads BG3.
    const int backdrop = record.PlainInt(fmt::format("BG{}", std::max(subOrder, 1))).value_or(0);
    // A backdrop that was not imported becomes 0 without a message, so importing the backdrops
    // later would blank them on every slide.
    slide->SlideBGId = _data.SlideBGIds.contains(backdrop) ? backdrop : 0;
    return slide;
}

}
