#include "backend/DataModel.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

// In-app polls: a poll a day at most for a device, from the content's "server/polls.json", for its level, session
// and tags. The poll handed out on a day stays that day's until it is answered or skipped; an answer is taken once,
// and only an answer tells the game to grant the poll's reward.

namespace LocalBackend {
namespace {
constexpr std::size_t LongestText = 128;

std::string Text(const Json& arguments, std::string_view name)
{
    const Json& value = arguments[name];
    if (!value.IsNull() && !value.IsText())
        throw ArgumentError("{} is no text", name);
    std::string text = value.ToString();
    if (text.size() > LongestText)
        throw ArgumentError("{} is too long", name);
    return text;
}

int Number(const Json& arguments, std::string_view name)
{
    const auto number = TryParseInt(arguments[name].ToString());
    if (!number || *number < 0)
        throw ArgumentError("{} is no whole number", name);
    return *number;
}

std::string Device(const Json& arguments)
{
    std::string device = Text(arguments, "device");
    if (device.empty())
        throw ArgumentError("A poll is asked for a device");
    return device;
}

int Field(const Json& poll, std::string_view name, int otherwise)
{
    return TryParseInt(poll[name].ToString()).value_or(otherwise);
}

/// The polls of the content that are in use, in the sheet's order.
std::vector<Json> Polls(const Call& call)
{
    const std::string path = Path::Join(call.ContentFolder, "server/polls.json");
    std::vector<Json> polls;
    if (!File::Exists(path))
        return polls;
    const Json content = Json::Parse(File::ReadAllText(path));
    if (!content.IsList())
        return polls;
    for (const Json& poll : content.Items())
        if (poll["Import"].ToString() == "Y" && Field(poll, "PollId", 0) > 0)
            polls.push_back(poll);
    return polls;
}

std::optional<Json> PollById(const Call& call, int id)
{
    for (Json& poll : Polls(call))
        if (Field(poll, "PollId", 0) == id)
            return std::move(poll);
    return std::nullopt;
}

std::vector<std::string> Answers(const Json& poll)
{
    return Strings::Split(poll["Answers"].ToString(), '|', Strings::Empty::Remove);
}

/// What the game is told of a poll.
Json Shown(const Json& poll)
{
    return Json::Table({{"id", Field(poll, "PollId", 0)},
                        {"question", poll["Question"].ToString()},
                        {"answers", Json::ListOf(Answers(poll))},
                        {"rewardAnswer", poll["RewardAnswer"].ToString()},
                        {"currency", poll["Currency"].ToString()},
                        {"amount", Field(poll, "Amount", 0)}});
}

std::string Today()
{
    return Clock::UtcNow().ToString("yyyy-MM-dd");
}

/// {"polls": [...]}: the day's poll, or none when the device has had one today, or no poll is for it.
Json Get(const Call& call)
{
    const Json& arguments = call.Argument(0);
    const std::string device = Device(arguments), tags = Text(arguments, "tags");
    const int level = Number(arguments, "level"), session = Number(arguments, "session");
    const std::string today = Today();
    Json polls = Json::List();
    const auto todays =
        call.Database.Run("SELECT poll_id, state FROM poll_state WHERE device = ? AND day = ?", {device, today});
    if (!todays.empty()) {
        const Json& row = todays.front();
        if (row["state"].ToString() == "shown")
            if (const auto poll = PollById(call, TryParseInt(row["poll_id"].ToString()).value_or(0)))
                polls.Add(Shown(*poll));
        return Json::Table({{"polls", polls}});
    }
    for (const Json& poll : Polls(call)) {
        const int id = Field(poll, "PollId", 0);
        const bool isFor = level >= Field(poll, "MinLevel", 0) && level <= Field(poll, "MaxLevel", 1 << 30) &&
                           session >= Field(poll, "MinSession", 0) && poll["Tags"].ToString() == tags &&
                           Answers(poll).size() >= 2;
        if (!isFor ||
            !call.Database
                 .Run("SELECT 1 FROM poll_state WHERE device = ? AND poll_id = ?", {device, std::to_string(id)})
                 .empty())
            continue;
        call.Database.Run("INSERT INTO poll_state (device, poll_id, day, state) VALUES (?, ?, ?, 'shown')",
                          {device, std::to_string(id), today});
        polls.Add(Shown(poll));
        break;
    }
    return Json::Table({{"polls", polls}});
}

/// Ends a poll that was handed out and is still open; false when it was ended before.
bool End(const Call& call, const std::string& device, int id, const char* state)
{
    const auto rows = call.Database.Run("SELECT state FROM poll_state WHERE device = ? AND poll_id = ?",
                                        {device, std::to_string(id)});
    if (rows.empty())
        throw ArgumentError("Poll {} was never handed to this device", id);
    if (rows.front()["state"].ToString() != "shown")
        return false;
    call.Database.Run("UPDATE poll_state SET state = ? WHERE device = ? AND poll_id = ?",
                      {state, device, std::to_string(id)});
    return true;
}

/// {"granted": ...}: true for the first answer of a poll, which earns its reward. The game names its answer by a claim
/// of its own, kept before it sends it: the same claim sent again, after a reply that was lost, is granted again with
/// "recorded_before", and the game pays it if it has not. An answer without a claim is granted once, as before.
Json Answer(const Call& call)
{
    const Json& arguments = call.Argument(0);
    const std::string device = Device(arguments), response = Text(arguments, "response");
    const std::string claim = Text(arguments, "claim");
    const int id = Number(arguments, "id");
    const auto poll = PollById(call, id);
    if (!poll)
        throw ArgumentError("There is no poll {}", id);
    const auto answers = Answers(*poll);
    if (std::ranges::find(answers, response) == answers.end())
        throw ArgumentError("\"{}\" is not an answer of poll {}", response, id);
    if (!claim.empty() && !call.Database
                               .Run("SELECT 1 FROM poll_claim WHERE device = ? AND poll_id = ? AND claim = ?",
                                    {device, std::to_string(id), claim})
                               .empty())
        return Json::Table({{"granted", true}, {"recorded_before", true}});
    const bool granted = End(call, device, id, "answered");
    if (granted && !claim.empty())
        call.Database.Run("INSERT INTO poll_claim (device, poll_id, claim) VALUES (?, ?, ?)",
                          {device, std::to_string(id), claim});
    return Json::Table({{"granted", granted}});
}

Json Skip(const Call& call)
{
    const Json& arguments = call.Argument(0);
    return Json::Table({{"skipped", End(call, Device(arguments), Number(arguments, "id"), "skipped")}});
}

const DataModel polls(
    "Qoxa_Polls",
    {"CREATE TABLE IF NOT EXISTS poll_state (device TEXT NOT NULL, poll_id INTEGER NOT NULL, day TEXT "
     "NOT NULL, state TEXT NOT NULL, PRIMARY KEY (device, poll_id))",
     "CREATE TABLE IF NOT EXISTS poll_claim (device TEXT NOT NULL, poll_id INTEGER NOT NULL, claim TEXT NOT NULL, "
     "PRIMARY KEY (device, poll_id))"},
    {{"get", Get}, {"answer", Answer}, {"skip", Skip}});
}
}
