/*
 * Simulates a contest's whole life on top of the SQLite store behind call.Database: a made-up
 * population enters, votes and takes places beside the entries that devices send in. Definitions
 * come from the game data in the content folder, as rows with an id of their own or as dated runs
 * worked out from repeating rows. Refresh moves the stored state up to the clock: it seeds a
 * contest that has opened, casts the population's votes that are due and marks the contest
 * finished. Ranks, pairs and records are then read from the tables it left, so a caller that
 * depends on them runs Refresh first. The population's draws are seeded from the contest and a
 * purpose number, which makes them repeatable.
 */
#include "backend/models/ContestWorld.h"

#include "backend/models/Account.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Recurrence.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <span>
#include <string_view>

namespace LocalBackend::Contests {
namespace {

/// How many players there are, how many of them enter a contest, and how many votes each entry gets while voting
/// lasts.
constexpr int PopulationSize = 300;
// SeedEntries gives each entry a player of its own from the shuffled population, so both bounds
// have to stay within PopulationSize; a larger count would make players.at throw.
constexpr int FewestEntrants = 40;
constexpr int MostEntrants = 90;
// CastPopulationVotes multiplies this by the number of entries: 50 entries are due 600 votes by
// the end of voting, and each vote adds a win to one entry and a loss to another.
constexpr int VotesPerEntry = 12;
/// Social user ids of the population: digits only, as the game expects of them.
constexpr std::int64_t FirstUserId = 9'000'000;
/// A contest whose voting ended this long before the server first saw it is history that nobody played: the
/// population neither enters nor votes on it, so a server started late in the calendar does not play a year at once.
constexpr std::int64_t ForgottenAfterSeconds = 14 * 24 * 3600;

// Voting begins at EndTimestamp, when submitting closes, so the contest as a whole ends this many
// seconds after EndTimestamp.
std::int64_t VotingSeconds(const Definition& contest)
{
    return (contest.Type == "sn_daily" ? 24 : 48) * 3600;
}

// The last quarter of the voting time: 6 of 24 hours for a daily contest, 12 of 48 for the others.
// It is counted back from the end of voting, so it must stay shorter than VotingSeconds.
std::int64_t FinalRoundSeconds(const Definition& contest)
{
    return (contest.Type == "sn_daily" ? 6 : 12) * 3600;
}

/// The draws of one purpose in one contest, the same on every run with the same seed.
Random DrawsFor(int contestId, std::int64_t purpose)
{
    // The purposes in use are 1 for the players, 2 for a contest's entries, 1000 plus the vote's
    // number for the population's votes, and 500'000 plus a device's vote count for its pairs.
    // Changing a number or a factor changes the outcome of contests that are already half played.
    // The contest id is widened before it is multiplied, so that a large id does not overflow an
    // int.
    return Random(Seed * 1'000'003 + std::int64_t{contestId} * 7'919 + purpose);
}

// Turns a number into a text argument for a query. The INTEGER columns it is written to make it a
// number again by SQLite's column affinity, while user_id is a TEXT column and keeps the digits as
// text.
std::string Text(std::int64_t number)
{
    return std::to_string(number);
}

// The lenient counterpart of Number, for values read from tables. from_chars leaves the number at
// 0 when the text does not start with digits, so a NULL column, such as the cost of an item
// without a product, counts as 0; "3.7" gives 3.
int Int(const Json& value)
{
    const std::string text = value.ToString();
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

/// Seconds since 1970 pass the largest int in 2038.
std::int64_t Int64(const Json& value)
{
    const std::string text = value.ToString();
    std::int64_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

/// The game data that the server reads, never writes; none in a content folder without it.
std::optional<Store> GameData(const Call& call)
{
    // The file is looked for before it is opened, so a folder without it gives an empty optional
    // that callers turn into empty lists or fallbacks. Each call opens a store of its own that
    // lives as long as the returned optional; a pointer into it must not outlast that.
    const std::string path = Path::Join(call.ContentFolder, "app.db");
    if (!File::Exists(path))
        return std::nullopt;
    return std::optional<Store>(std::in_place, path, true);
}

// Reads by column name, so a field added here also needs its column in DefinitionColumns. A number
// that is missing in the row becomes 0, which for MaxVotingPerPlayer means no limit, as VotesLeft
// treats it.
Definition DefinitionOf(const Json& row)
{
    return {.ContestId = Int(row["contest_id"]),
            .Type = row["contest_type"].ToString(),
            .Brand = row["brand"].ToString(),
            .StartTimestamp = Int64(row["start_timestamp"]),
            .EndTimestamp = Int64(row["end_timestamp"]),
            .MaxVotingPerPlayer = Int(row["max_voting_per_player"]),
            .BasePercent = Int(row["base_percent"]),
            .Keywords = row["image_keywords"].ToString(),
            .RepeatDays = Int(row["repeat_days"])};
}

// The shared start of the queries whose rows go to DefinitionOf. It ends without a space, so what
// is appended has to begin with one, as " WHERE" and " ORDER BY" do.
constexpr auto DefinitionColumns =
    "SELECT contest_id, contest_type, brand, start_timestamp, end_timestamp, max_voting_per_player, base_percent, "
    "image_keywords, repeat_days FROM contest";

// Carries the contest id along as the row's id, by which RunOf finds the definition again after
// the calendar has worked out a run.
std::vector<DatedRow> CalendarOf(const std::vector<Definition>& rows)
{
    std::vector<DatedRow> calendar;
    for (const Definition& row : rows)
        calendar.push_back({row.ContestId, row.StartTimestamp, row.EndTimestamp, row.RepeatDays, row.Type});
    return calendar;
}

// One dated run as a contest of its own: type, brand, vote limit, base percent and keywords come
// from the repeating row, id and times from the run. The run must come from a calendar built from
// these same rows, because the result of the search is dereferenced without a check. RepeatDays is
// cleared because the copy stands for a single occurrence.
Definition RunOf(const std::vector<Definition>& rows, const DatedRun& run)
{
    Definition contest = *std::ranges::find(rows, run.RowId, &Definition::ContestId);
    contest.ContestId = run.Id;
    contest.StartTimestamp = run.Start;
    contest.EndTimestamp = run.End;
    contest.RepeatDays = 0;
    return contest;
}

// Gives an empty list when there is no game data, so All is then empty too and Refresh has no
// contests to play.
std::vector<Definition> Rows(const Call& call)
{
    std::vector<Definition> rows;
    if (auto data = GameData(call))
        for (const Json& row : data->Run(std::string(DefinitionColumns) + " ORDER BY contest_id"))
            rows.push_back(DefinitionOf(row));
    return rows;
}

/// An outfit that the art tool drew for the population: its picture and what it wears.
struct Look {
    // A path below the content folder; SeedEntries puts "/content/" in front of it. The numbers in
    // Items are item ids of the game data, which ItemsTagged and MetaOf look up.
    std::string Picture;
    std::vector<int> Items;
};

/// The pictures of entries that the art tool made, by contest kind ("fashion" or "boutique").
std::vector<Look> LooksOf(const Call& call, const std::string& kind)
{
    // A manifest that is missing, does not parse or is not a list gives no looks and no error. The
    // contest is then still seeded, with entries that have neither picture nor items.
    const std::string path = Path::Join(call.ContentFolder, "server/entries.json");
    std::vector<Look> looks;
    if (!File::Exists(path))
        return looks;
    const auto manifest = Json::TryParse(File::ReadAllText(path));
    if (!manifest || !manifest->IsList())
        return looks;
    for (const Json& entry : manifest->Items()) {
        if (entry["kind"].ToString() != kind)
            continue;
        Look& look = looks.emplace_back();
        look.Picture = entry["picture"].ToString();
        if (entry["items"].IsList())
            for (const Json& item : entry["items"].Items())
                look.Items.push_back(item.AsInt());
    }
    return looks;
}

/// The items that have a feature tag of that name, as the word "denim" names the tag Denim.
std::set<int> ItemsTagged(Store& data, const std::string& word)
{
    // An item carries up to six tags in six columns, and a match in one of them is enough. The
    // comparison ignores case, and the set folds an item that matches through several tags into
    // one. A word that names no tag gives an empty set.
    std::set<int> items;
    for (const Json& row : data.Run("SELECT i.item_id FROM item i JOIN feature_tag t ON t.feature_tag_id IN "
                                    "(i.feature_tag_id_1, i.feature_tag_id_2, i.feature_tag_id_3, i.feature_tag_id_4, "
                                    "i.feature_tag_id_5, i.feature_tag_id_6) WHERE lower(t.display_name) = lower(?)",
                                    {word}))
        items.insert(Int(row["item_id"]));
    return items;
}

/// The looks that the population enters in a contest, each picture once: of its kind, first those that wear what its
/// words ask for, by the order of the words ("denim" before "casual"), then the others of its kind; `asked` counts the
/// first.
struct Choice {
    // The first Asked elements of Looks are the ones that fit the contest's words; the order
    // matters, since SeedEntries splits the list at that point.
    std::vector<Look> Looks;
    std::size_t Asked = 0;
};

// Gathers the looks of the contest's kind, then moves those that fit the keywords to the front,
// one word after another. Kinds other than "sn_boutique" all draw from the "fashion" looks.
Choice LooksFor(const Call& call, Store* data, const Definition& contest)
{
    std::vector<Look> looks;
    // The first look with a picture is kept and later ones with the same picture are dropped, as
    // are looks without a picture. PairFor does not set two equal pictures against each other, so
    // repeats would leave it fewer pairs to offer.
    for (Look& look : LooksOf(call, contest.Type == "sn_boutique" ? "boutique" : "fashion"))
        if (!look.Picture.empty() &&
            std::ranges::none_of(looks, [&](const Look& kept) { return kept.Picture == look.Picture; }))
            looks.push_back(std::move(look));
    // Game data without the tag table cannot answer ItemsTagged's query, so the looks are returned
    // with none counted as asked for.
    if (!data || data->Run("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'feature_tag'").empty())
        return {std::move(looks), 0};
    // Everything before `asked` is settled, and each word partitions only what follows it. With
    // "denim;casual" and ten looks, three that wear denim move to the front and asked becomes 3;
    // of the other seven, two wear casual, and asked becomes 5. A look that wears both counts
    // under denim, the earlier word. Blank words between semicolons are skipped.
    std::size_t asked = 0;
    for (const std::string& written : Strings::Split(contest.Keywords, ';')) {
        const std::string word = Strings::Trim(written);
        if (word.empty())
            continue;
        const std::set<int> tagged = ItemsTagged(*data, word);
        const auto others = std::ranges::stable_partition(
            looks.begin() + static_cast<std::ptrdiff_t>(asked), looks.end(), [&](const Look& look) {
                return std::ranges::any_of(look.Items, [&](int item) { return tagged.contains(item); });
            });
        asked = static_cast<std::size_t>(others.begin() - looks.begin());
    }
    return {std::move(looks), asked};
}

/// The outfit text of a look, as the game writes it for its own entries.
std::string MetaOf(Store* data, const std::vector<int>& items, std::int64_t userId)
{
    // Two comma-separated lists grow side by side, one for each asset type. An element is the
    // category's name and the asset id, or the asset id alone when the item has no category:
    // "Hat_12,7". The elements are written without quotes.
    std::string vorn, json;
    int coin = 0, gem = 0;
    if (data) {
        for (const int id : items) {
            // The left joins keep an item that has no category or no product, which then adds
            // nothing to the cost. An item with several products yields several rows, and the
            // first alone is used, so it is listed and priced once.
            const auto rows = data->Run(
                "SELECT i.asset_type, i.app_library_json_asset_id AS json_id, i.app_library_3d_asset_id AS vorn_id, "
                "c.display_name, p.design_cost, p.gem_design_cost FROM item i LEFT JOIN category c ON "
                "c.category_id = i.category_id LEFT JOIN product p ON p.item_id = i.item_id WHERE i.item_id = ?",
                {id});
            if (rows.empty())
                continue;
            const Json& row = rows.front();
            coin += Int(row["design_cost"]);
            gem += Int(row["gem_design_cost"]);
            const bool isVorn = row["asset_type"].ToString() == "vorn";
            std::string& list = isVorn ? vorn : json;
            const std::string asset = row[isVorn ? "vorn_id" : "json_id"].ToString();
            const std::string name = row["display_name"].ToString();
            list += (list.empty() ? "" : ",") + (name.empty() ? asset : name + "_" + asset);
        }
    }
    return fmt::format(R"({{"json":[{}],"vorn":[{}],"user_id":{},"gem":{},"coin":{}}})", json, vorn, userId, gem, coin);
}

// An entry's votes as StandingsOf sorts them, held in memory only and not written back.
struct Standing {
    int RecordId = 0;
    int Wins = 0;
    int Losses = 0;
};

// Ranks by wins plus one over votes plus two. One win of one scores 2/3, nine wins of ten score
// 10/12 and come first, and an entry without votes scores 1/2, ahead of one that lost its only
// vote with 1/3. Rows are read by record id and the sort is stable, so among equal scores the
// older entry is ahead and the order does not change between calls.
std::vector<Standing> StandingsOf(const Call& call, int contestId)
{
    std::vector<Standing> standings;
    for (const Json& row : call.Database.Run(
             "SELECT record_id, wins, losses FROM contest_entry WHERE contest_id = ? ORDER BY record_id", {contestId}))
        standings.push_back({Int(row["record_id"]), Int(row["wins"]), Int(row["losses"])});
    // Fewer votes weigh less: one win of one is not a perfect score.
    const auto score = [](const Standing& entry) { return (entry.Wins + 1.0) / (entry.Wins + entry.Losses + 2.0); };
    std::ranges::stable_sort(standings, [&](const Standing& a, const Standing& b) { return score(a) > score(b); });
    return standings;
}

// Creates the population once for the whole database: a single row in the table is taken to mean
// that it is complete.
void EnsurePlayers(const Call& call)
{
    if (!call.Database.Run("SELECT player FROM contest_player LIMIT 1").empty())
        return;
    std::vector<std::string> names;
    if (auto data = GameData(call))
        for (const Json& row : data->Run("SELECT name FROM customer_name ORDER BY customer_name_id"))
            names.push_back(row["name"].ToString());
    // Keeps the list from being empty, since the loop below divides by its size and draws an index
    // from it.
    if (names.empty())
        names = {"Stylist"};
    // Contest 0 stands for no contest in particular, because the players are shared by all of
    // them.
    Random draws = DrawsFor(0, 1);
    // First names go round the list in order, so 300 players over 100 names use each three times;
    // the drawn initial tells most of them apart. The user id is FirstUserId plus the player's
    // number, "9000007" for player 7, the same sum that SeedEntries writes into the outfit text. A
    // braced list is evaluated from left to right, which fixes the order of the level and vip
    // draws.
    for (int player = 0; player < PopulationSize; ++player) {
        const std::string& first = names.at(player % names.size());
        const std::string& second = names.at(draws.Next(static_cast<int>(names.size())));
        call.Database.Run("INSERT INTO contest_player VALUES (?, ?, ?, ?, ?)",
                          {player, Text(FirstUserId + player), fmt::format("{} {}.", first, second.substr(0, 1)),
                           draws.Next(5, 41), draws.Next(0, 6)});
    }
}

/// The population's entries, made once when the contest opens.
void SeedEntries(const Call& call, const Definition& contest)
{
    // The players have to exist before the entries that refer to them, since FinishedPlaces joins
    // the two tables by the player's number.
    EnsurePlayers(call);
    Random draws = DrawsFor(contest.ContestId, 2);
    // Taking the entrants from the front of a shuffled list of all players means that no player
    // enters the same contest twice.
    std::vector<int> players(PopulationSize);
    for (int player = 0; player < PopulationSize; ++player)
        players[player] = player;
    draws.Shuffle(players);
    auto data = GameData(call);
    // Points into `data`, which stays alive to the end of the function; null stands for no game
    // data, which LooksFor and MetaOf both accept.
    Store* const game = data ? &*data : nullptr;
    auto [looks, asked] = LooksFor(call, game, contest);
    // Each entrant wears a look of her own: those that the contest asks for go first, in the draw's order.
    auto first = std::span(looks).first(asked);
    // The two parts are shuffled apart, so the asked looks change places among themselves but stay
    // ahead of the others. The index comparisons in the loop rely on that.
    auto rest = std::span(looks).subspan(asked);
    draws.Shuffle(first);
    draws.Shuffle(rest);
    // No more entrants than looks, unless there are fewer looks than the fewest entrants: those that come after the
    // last look wear the asked looks again.
    const int size = static_cast<int>(looks.size());
    // With 60 looks and a draw of 75 there are 60 entrants. With 25 looks and the same draw there
    // are 40, and the last 15 wear a look again. With no looks at all there are still 40, without
    // pictures.
    const int count = std::min(draws.Next(FewestEntrants, MostEntrants + 1), std::max(size, FewestEntrants));
    // Of 25 looks with 10 asked for, entrant 25 wears look 0 and entrant 35 wears it once more.
    // When nothing was asked for, the whole list is gone through again. This is 0 only when there
    // are no looks, and the loop then takes the null look before it reaches the remainder.
    const int reused = asked > 0 ? static_cast<int>(asked) : size;
    for (int index = 0; index < count; ++index) {
        const int player = players.at(index);
        const Look* look = looks.empty() ? nullptr : &looks.at(index < size ? index : (index - size) % reused);
        // Stored without the server's address, which AddressOf adds when the path is sent out.
        const std::string picture = look ? "/content/" + look->Picture : std::string();
        const std::string meta = MetaOf(game, look ? look->Items : std::vector<int>{}, FirstUserId + player);
        // A look that wears what the contest asks for wins more of the population's votes.
        const bool isAsked = index < size ? index < static_cast<int>(asked) : asked > 0;
        // The quality is a weight in CastPopulationVotes and not a fixed order, so the 15 points
        // raise the odds of an asked look without deciding a vote.
        const int quality = draws.Next(20, 81) + (isAsked ? 15 : 0);
        // The device column is left out and stays NULL, which is how the rest of the code tells
        // the population's entries from those of games.
        call.Database.Run("INSERT INTO contest_entry (contest_id, player, image_path, meta, submitted_count, "
                          "rewarded, user_last_update, wins, losses, shown, quality) "
                          "VALUES (?, ?, ?, ?, 1, 0, ?, 0, 0, 0, ?)",
                          {contest.ContestId, player, picture, meta, contest.StartTimestamp, Text(quality)});
    }
    // This row is what Refresh reads as "seeded", and its 0 is the number of population votes cast
    // so far. It is written after the entries, as the last step of seeding.
    call.Database.Run("INSERT INTO contest_state VALUES (?, 0)", {contest.ContestId});
}

/// The population's votes up to the clock: an even stream over the voting time, each vote between two entries drawn
/// at random, won more often by the better one.
void CastPopulationVotes(const Call& call, const Definition& contest, std::int64_t now)
{
    // Catches up from the stored count to the count due at `now`, so it may be called at any
    // interval. The entries that devices sent in take part in the draw like the population's own.
    const auto state = call.Database.Run("SELECT votes FROM contest_state WHERE contest_id = ?", {contest.ContestId});
    const int cast = state.empty() ? 0 : Int(state.front()["votes"]);
    const auto entries = call.Database.Run(
        "SELECT record_id, quality FROM contest_entry WHERE contest_id = ? ORDER BY record_id", {contest.ContestId});
    // A vote needs two sides; with a single entry the draw of the second one would have an empty
    // range.
    if (entries.size() < 2)
        return;
    const double elapsed = std::clamp(
        static_cast<double>(now - contest.EndTimestamp) / static_cast<double>(VotingSeconds(contest)), 0.0, 1.0);
    // For a daily contest with 50 entries, six hours after submitting closed, elapsed is 0.25 and
    // 150 of the 600 votes are due. The clamp holds the share at 1 after voting ends, so a server
    // that was off for days casts the full number and no more.
    const int due = static_cast<int>(std::floor(elapsed * static_cast<double>(entries.size() * VotesPerEntry)));
    if (due <= cast)
        return;
    // A row without a stored quality counts as 50, the same value that Enter gives to a device's
    // entry.
    const auto quality = [&](int index) {
        const std::string value = entries.at(index)["quality"].ToString();
        return value.empty() ? 50 : Int(entries.at(index)["quality"]);
    };
    // Each vote seeds its own draws from its number, so vote 200 draws the same whether it is cast
    // in one long catch-up or in one of many short ones.
    for (int vote = cast; vote < due; ++vote) {
        Random draws = DrawsFor(contest.ContestId, 1000 + vote);
        const int size = static_cast<int>(entries.size());
        const int first = draws.Next(size);
        // The offset runs from 1 to size - 1, so the second entry differs from the first: with
        // five entries, first 3 and a draw of 2, it is (3 + 1 + 2) % 5 = 1.
        const int second = (first + 1 + draws.Next(size - 1)) % size;
        // The odds follow the qualities: with 80 against 40 the draw is out of 120, and the first
        // wins on 0 to 79, two times in three.
        const bool firstWins = draws.Next(quality(first) + quality(second)) < quality(first);
        const int winner = Int(entries.at(firstWins ? first : second)["record_id"]);
        const int loser = Int(entries.at(firstWins ? second : first)["record_id"]);
        call.Database.Run("UPDATE contest_entry SET wins = wins + 1 WHERE record_id = ?", {winner});
        call.Database.Run("UPDATE contest_entry SET losses = losses + 1 WHERE record_id = ?", {loser});
    }
    // Stores the new total after the votes, so that the next call starts where this one stopped.
    call.Database.Run("UPDATE contest_state SET votes = ? WHERE contest_id = ?", {due, contest.ContestId});
}

}

// Every contest statement here can be repeated on an existing database. In contest_entry a game's
// entry has a device and no player, and the population's entries have it the other way round.
// Several inserts name no columns (contest_state, contest_finished, contest_voter, contest_player
// and contest_address), so a column added to or moved in those tables has to be followed there.
// The account table is listed because the winner's bonus is looked up across the devices of an
// account.
std::vector<std::string> Schema()
{
    return {
        "CREATE TABLE IF NOT EXISTS contest_entry (record_id INTEGER PRIMARY KEY AUTOINCREMENT, contest_id INTEGER, "
        "device TEXT, player INTEGER, image_path TEXT, meta TEXT, submitted_count INTEGER, rewarded INTEGER, "
        "user_last_update INTEGER, wins INTEGER, losses INTEGER, shown INTEGER, quality INTEGER)",
        "CREATE INDEX IF NOT EXISTS contest_entry_contest ON contest_entry (contest_id)",
        "CREATE TABLE IF NOT EXISTS contest_state (contest_id INTEGER PRIMARY KEY, votes INTEGER)",
        "CREATE TABLE IF NOT EXISTS contest_finished (contest_id INTEGER PRIMARY KEY, finished_at INTEGER)",
        "CREATE TABLE IF NOT EXISTS contest_voter (contest_id INTEGER, device TEXT, votes INTEGER, "
        "PRIMARY KEY (contest_id, device))",
        "CREATE TABLE IF NOT EXISTS contest_vote (id INTEGER PRIMARY KEY AUTOINCREMENT, contest_id INTEGER, "
        "device TEXT, winner INTEGER, loser INTEGER, skipped INTEGER, at INTEGER)",
        "CREATE TABLE IF NOT EXISTS contest_picture (id INTEGER PRIMARY KEY AUTOINCREMENT, data TEXT)",
        "CREATE TABLE IF NOT EXISTS contest_player (player INTEGER PRIMARY KEY, user_id TEXT, name TEXT, "
        "level INTEGER, vip INTEGER)",
        "CREATE TABLE IF NOT EXISTS contest_owner_key (record_id INTEGER PRIMARY KEY, owner_key INTEGER UNIQUE)",
        "CREATE TABLE IF NOT EXISTS contest_address (url TEXT)",
        "CREATE TABLE IF NOT EXISTS contest_winner_bonus (contest_id INTEGER, device TEXT, PRIMARY KEY (contest_id, "
        "device))",
        // The claim under which a bonus of the table above was given, when the game named one.
        "CREATE TABLE IF NOT EXISTS contest_winner_claim (contest_id INTEGER, device TEXT, claim TEXT, PRIMARY KEY "
        "(contest_id, device))",
        AccountDeviceTable};
}

// The strict reading, for what a game sends: the whole text must be one integer that fits an int.
// "12" and "-5" pass, while "", "12a", " 12" and a number that is too large throw. The message
// quotes at most 32 characters of the text.
int Number(const std::string& text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw ArgumentError("Not an integer: {}", text.substr(0, 32));
    return number;
}

std::int64_t Now()
{
    return Clock::UtcNow().ToUnixSeconds();
}

// The rows as they stand, followed by the dated runs near the clock; a run that lies further away
// is left out here, although Find still resolves its id.
std::vector<Definition> All(const Call& call)
{
    const std::vector<Definition> rows = Rows(call);
    std::vector<Definition> all = rows;
    constexpr std::int64_t Day = 24 * 3600;
    // Refresh counts the two weeks from the end of voting, up to two days after a run's own end,
    // so the window has to reach back at least 16 days. The extra seven days make it 21.
    const std::int64_t now = Now();
    // Enough before the clock for a run that ended unseen to be forgotten, as Refresh forgets a row.
    for (const DatedRun& run : RunsMeeting(CalendarOf(rows), now - ForgottenAfterSeconds - 7 * Day, now + 7 * Day))
        all.push_back(RunOf(rows, run));
    return all;
}

// An id with a run number is worked out from the calendar, and another is read from its row. There
// is no time window, which lets FinishedPlaces look up contests that finished long ago. An unknown
// id gives no value.
std::optional<Definition> Find(const Call& call, int contestId)
{
    if (RunNumberOf(contestId) > 0) {
        const std::vector<Definition> rows = Rows(call);
        const auto run = RunWithId(CalendarOf(rows), contestId);
        return run ? std::optional(RunOf(rows, *run)) : std::nullopt;
    }
    auto data = GameData(call);
    if (!data)
        return std::nullopt;
    const auto rows = data->Run(std::string(DefinitionColumns) + " WHERE contest_id = ?", {contestId});
    return rows.empty() ? std::nullopt : std::optional(DefinitionOf(rows.front()));
}

// Starts at the very second from which SubmitContest refuses entries, and excludes the end, at
// which Refresh marks the contest as finished.
bool IsVoting(const Definition& contest)
{
    const std::int64_t now = Now();
    return now >= contest.EndTimestamp && now < contest.EndTimestamp + VotingSeconds(contest);
}

// Tests the lower bound alone, so it stays true after voting is over; callers ask IsVoting first.
// A daily contest enters its final round 18 hours after submitting closed.
bool IsFinalRound(const Definition& contest)
{
    return Now() >= contest.EndTimestamp + VotingSeconds(contest) - FinalRoundSeconds(contest);
}

// Reads the mark that Refresh sets and not the clock, so Refresh has to run before this in the
// same call. A contest that was skipped as forgotten has no mark and counts as not finished.
bool IsFinished(const Call& call, int contestId)
{
    return !call.Database.Run("SELECT 1 FROM contest_finished WHERE contest_id = ?", {contestId}).empty();
}

namespace {

/// A game keeps the addresses of its entries' pictures and asks only for entries changed since its last update:
/// once the server listens at another address, every player's entry changes, so that each game learns the new one.
void Readdress(const Call& call)
{
    // With no address stored yet there is nothing to correct, and the current one is just
    // recorded. Otherwise the devices' entries all receive one new stamp, which UpdateContest then
    // finds to be later than what the games hold. Deleting before inserting keeps a single row in
    // the table.
    const auto kept = call.Database.Run("SELECT url FROM contest_address");
    if (!kept.empty() && kept.front()["url"].ToString() == call.ServerUrl)
        return;
    if (!kept.empty())
        call.Database.Run("UPDATE contest_entry SET user_last_update = ? WHERE device IS NOT NULL",
                          {Text(NextStamp(call))});
    call.Database.Run("DELETE FROM contest_address");
    call.Database.Run("INSERT INTO contest_address VALUES (?)", {call.ServerUrl});
}

}

// Goes through the contests once and does whatever the clock has made due for each: seeding,
// voting, finishing. Running it again at the same moment changes nothing more.
void Refresh(const Call& call)
{
    Readdress(call);
    const std::int64_t now = Now();
    const auto idsOf = [&](const char* query) {
        std::set<int> ids;
        for (const Json& row : call.Database.Run(query))
            ids.insert(Int(row["contest_id"]));
        return ids;
    };
    // Both sets are read once, before the loop. A contest that opens and closes while the server
    // is off is therefore seeded, voted on and finished in a single pass.
    const std::set<int> seeded = idsOf("SELECT contest_id FROM contest_state");
    const std::set<int> finished = idsOf("SELECT contest_id FROM contest_finished");
    for (const Definition& contest : All(call)) {
        if (now < contest.StartTimestamp)
            continue;
        if (!seeded.contains(contest.ContestId)) {
            // Tested for unseeded contests alone: one that already has entries is played to its
            // end however late the server returns.
            if (now >= contest.EndTimestamp + VotingSeconds(contest) + ForgottenAfterSeconds)
                continue;
            SeedEntries(call, contest);
        }
        // A finished contest has had all of its votes.
        if (now < contest.EndTimestamp || finished.contains(contest.ContestId))
            continue;
        // The last votes have to be cast before the contest is marked, because a marked contest is
        // skipped from then on and its standings no longer move.
        CastPopulationVotes(call, contest, now);
        // The mark carries the scheduled end of voting and not the moment at which it was noticed,
        // so finished_at does not depend on when the server ran.
        const std::int64_t end = contest.EndTimestamp + VotingSeconds(contest);
        if (now >= end)
            call.Database.Run("INSERT INTO contest_finished VALUES (?, ?)", {contest.ContestId, Text(end)});
    }
}

std::optional<Bytes> DecodeJpeg(const std::string& base64)
{
    Bytes bytes;
    try {
        bytes = Base64::Decode(base64);
    } catch (const std::exception& error) {
        // What is not base64 is no picture, which the caller refuses.
        Log::Info("A picture that is not base64 is refused: {}", FullText(error));
        return std::nullopt;
    }
    // Looks at the JPEG markers and does not decode the image: FF D8 FF at the start, and FF D9 at
    // the end, which an upload that was cut short lacks. The size is tested first because the
    // indexing needs it.
    const bool isWhole = bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF &&
                         bytes[bytes.size() - 2] == 0xFF && bytes.back() == 0xD9;
    return isWhole ? std::optional(std::move(bytes)) : std::nullopt;
}

// Adds a row each time, so a new picture for the same entry gets a new path. The id is read
// straight after the insert, since last_insert_rowid refers to the latest insert on the
// connection. Picture 12 becomes "/contest-pictures/12.jpg".
std::string StorePicture(const Call& call, const Bytes& jpeg)
{
    call.Database.Run("INSERT INTO contest_picture (data) VALUES (?)", {Base64::Encode(jpeg)});
    const auto id = call.Database.Run("SELECT last_insert_rowid() AS id").front()["id"].ToString();
    return fmt::format("/contest-pictures/{}.jpg", id);
}

std::string AddressOf(const Call& call, const std::string& path)
{
    // An entry without a picture keeps an empty text, and does not turn into the bare address of
    // the server.
    if (path.empty())
        return path;
    // Rows written before the paths were kept on their own hold the address of the server as it was then, whose port
    // a later start no longer listens on: only the path of such an address still names the picture.
    std::string_view rest = path;
    if (const auto scheme = rest.find("://"); scheme != std::string_view::npos) {
        // Drops the scheme, then everything up to the first slash, which leaves the path with its
        // leading slash. An address that has no path becomes "/".
        rest.remove_prefix(scheme + 3);
        const auto slash = rest.find('/');
        rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
    }
    return call.ServerUrl + std::string(rest);
}

// The way back from StorePicture, by the number in the path; an unknown id gives no value.
std::optional<Bytes> Picture(Store& database, int pictureId)
{
    const auto rows = database.Run("SELECT data FROM contest_picture WHERE id = ?", {pictureId});
    return rows.empty() ? std::nullopt : std::optional(Base64::Decode(rows.front()["data"].ToString()));
}

// Enters a picture for a device, or replaces the one it has in this contest. A replacement keeps
// the record id, the votes, the reward mark and the owner's key. The caller has checked that the
// contest accepts entries. What is returned is the internal record id; the game learns its own key
// through RecordOf.
int Enter(const Call& call, const Definition& contest, const std::string& device, const Bytes& jpeg,
          const std::string& meta)
{
    const std::string picture = StorePicture(call, jpeg);
    const std::int64_t stamp = NextStamp(call);
    const auto existing = call.Database.Run("SELECT record_id FROM contest_entry WHERE contest_id = ? AND device = ?",
                                            {contest.ContestId, device});
    // This lookup is what holds a device to one entry in a contest.
    if (!existing.empty()) {
        const int recordId = Int(existing.front()["record_id"]);
        call.Database.Run("UPDATE contest_entry SET image_path = ?, meta = ?, submitted_count = submitted_count + 1, "
                          "user_last_update = ? WHERE record_id = ?",
                          {picture, meta, Text(stamp), recordId});
        return recordId;
    }
    call.Database.Run("INSERT INTO contest_entry (contest_id, device, image_path, meta, submitted_count, rewarded, "
                      "user_last_update, wins, losses, shown, quality) VALUES (?, ?, ?, ?, 1, 0, ?, 0, 0, 0, 50)",
                      {contest.ContestId, device, picture, meta, Text(stamp)});
    const int recordId = Int(call.Database.Run("SELECT last_insert_rowid() AS id").front()["id"]);
    // Above every id that the server counts up to, and unique: a few draws at most.
    const auto draw = [] {
        // Keys run from 100,000,000 to 999,999,999, which fits the int that OwnedEntry takes. They
        // are drawn from secure random bytes and not from the seeded draws, which could be
        // repeated.
        constexpr std::uint32_t Lowest = 100'000'000, Span = 900'000'000;
        const Bytes bytes = Digest::SecureRandomBytes(4);
        // The top byte is made unsigned before the shift, because a byte of 128 or more moved by
        // 24 places does not fit an int.
        const std::uint32_t number =
            bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
        return static_cast<std::int64_t>(Lowest + number % Span);
    };
    // The record id is new, so the one possible conflict is a key that is already taken. The
    // insert is then ignored and returns no row, and the loop draws again.
    while (call.Database
               .Run("INSERT OR IGNORE INTO contest_owner_key (record_id, owner_key) VALUES (?, ?) RETURNING record_id",
                    {recordId, draw()})
               .empty()) {
    }
    return recordId;
}

// Turns the id that a game sends into the record it owns. The owner's key is tried first. A plain
// record id is accepted only for a device's entry that has no key; once an entry has one, its
// record id no longer opens it.
std::optional<int> OwnedEntry(const Call& call, int sentId)
{
    const auto keyed = call.Database.Run("SELECT record_id FROM contest_owner_key WHERE owner_key = ?", {sentId});
    if (!keyed.empty())
        return Int(keyed.front()["record_id"]);
    const auto older = call.Database.Run(
        "SELECT record_id FROM contest_entry WHERE record_id = ? AND device IS NOT NULL AND record_id NOT IN "
        "(SELECT record_id FROM contest_owner_key)",
        {sentId});
    return older.empty() ? std::nullopt : std::optional(sentId);
}

// The entry as its owner's game keeps it. server_record_id holds the owner's key where there is
// one, so the whole table belongs in replies to the owner; GetTopTen takes nothing but the meta
// from it for the others. An unknown record gives an empty Json, which callers can tell apart with
// IsTable.
Json RecordOf(const Call& call, int recordId)
{
    const auto rows = call.Database.Run(
        "SELECT contest_entry.*, COALESCE(owner_key, contest_entry.record_id) AS owners_id FROM contest_entry LEFT "
        "JOIN contest_owner_key USING (record_id) WHERE record_id = ?",
        {recordId});
    if (rows.empty())
        return Json();
    const Json& row = rows.front();
    return Json::Table({{"contest_id", row["contest_id"].ToString()},
                        {"submitted_count", row["submitted_count"].ToString()},
                        {"submitted_path", AddressOf(call, row["image_path"].ToString())},
                        {"rewarded", row["rewarded"].ToString()},
                        {"server_record_id", row["owners_id"].ToString()},
                        {"user_last_update", row["user_last_update"].ToString()},
                        {"meta", row["meta"].ToString()}});
}

// The picture's full address for showing an entry to other players, without the owner's key that
// RecordOf includes. It is empty for an unknown record or an entry without a picture.
std::string PicturePath(const Call& call, int recordId)
{
    const auto rows = call.Database.Run("SELECT image_path FROM contest_entry WHERE record_id = ?", {recordId});
    return rows.empty() ? std::string() : AddressOf(call, rows.front()["image_path"].ToString());
}

// A stamp later than that of any device's entry, even for two changes in one second: with the
// clock at 1000 and the latest stamp at 1000 it gives 1001. UpdateContest asks for stamps greater
// than the one the game sent, so an equal one would be missed. MAX yields one row even over an
// empty table, with an empty value, and the clock then decides.
std::int64_t NextStamp(const Call& call)
{
    const auto rows = call.Database.Run("SELECT MAX(user_last_update) AS latest FROM contest_entry WHERE device IS "
                                        "NOT NULL");
    const std::string latest = rows.front()["latest"].ToString();
    return std::max<std::int64_t>(Now(), latest.empty() ? 0 : Int(rows.front()["latest"]) + 1);
}

int VotesLeft(const Call& call, const Definition& contest, const std::string& device)
{
    // A limit of 0 or less means no limit: the answer stays at 1, so a test for "none left" does
    // not succeed.
    if (contest.MaxVotingPerPlayer <= 0)
        return 1;
    const auto rows = call.Database.Run("SELECT votes FROM contest_voter WHERE contest_id = ? AND device = ?",
                                        {contest.ContestId, device});
    // Skips are part of this number, because CountVote raises it for them as well.
    return contest.MaxVotingPerPlayer - (rows.empty() ? 0 : Int(rows.front()["votes"]));
}

// Picks two entries of the contest that are not the device's own and notes that both were shown.
// No value means that there are no two different entries to compare.
std::optional<std::pair<int, int>> PairFor(const Call& call, const Definition& contest, const std::string& device)
{
    // The entries shown least come first, so that every entry is seen; among equals the draw decides.
    const auto rows = call.Database.Run("SELECT record_id, shown, image_path FROM contest_entry WHERE contest_id = ? "
                                        "AND (device IS NULL OR device != ?) ORDER BY shown, record_id",
                                        {contest.ContestId, device});
    if (rows.size() < 2)
        return std::nullopt;
    // The rows are sorted by `shown`, so those that share the lowest count stand together at the
    // front.
    const int fewest = Int(rows.front()["shown"]);
    int tied = 0;
    while (tied < std::ssize(rows) && Int(rows.at(tied)["shown"]) == fewest)
        ++tied;
    const auto voted = call.Database.Run("SELECT COUNT(*) AS n FROM contest_vote WHERE contest_id = ? AND device = ?",
                                         {contest.ContestId, device});
    // Skips are rows of contest_vote too, so the draws move on after a skip as they do after a
    // vote.
    Random draws = DrawsFor(contest.ContestId, 500'000 + Int(voted.front()["n"]));
    // When a single entry has been shown least, the next one in order joins it, so there are two
    // to draw from. With a pool of two the second side is simply the other one.
    const int pool = std::max(tied, 2);
    const int first = draws.Next(pool);
    int second = (first + 1 + draws.Next(pool - 1)) % pool;
    // A pair compares two pictures: the other side is never the same picture, when there is another.
    const auto isSame = [&](int index) {
        const std::string picture = rows.at(index)["image_path"].ToString();
        return index == first || (!picture.empty() && picture == rows.at(first)["image_path"].ToString());
    };
    // Walks on from the drawn entry through all the rows, beyond the pool if need be, until the
    // picture differs. Entries without a picture count as different from each other. The step
    // count ends the walk when no other picture exists.
    for (int step = 0; step < std::ssize(rows) && isSame(second); ++step)
        second = (second + 1) % static_cast<int>(rows.size());
    if (isSame(second))
        return std::nullopt;
    const int a = Int(rows.at(first)["record_id"]);
    const int b = Int(rows.at(second)["record_id"]);
    // Counted when the pair is offered, whether or not a vote follows, so the next request turns
    // to entries that were seen less.
    call.Database.Run("UPDATE contest_entry SET shown = shown + 1 WHERE record_id IN (?, ?)", {a, b});
    return std::pair{a, b};
}

// Checks a record id that a game sent: it must belong to this contest and must not be the device's
// own entry.
bool IsVotable(const Call& call, int contestId, int recordId, const std::string& device)
{
    return !call.Database
                .Run("SELECT 1 FROM contest_entry WHERE record_id = ? AND contest_id = ? AND "
                     "(device IS NULL OR device != ?)",
                     {recordId, contestId, device})
                .empty();
}

// Records a decision that the caller has already checked. A skip leaves wins and losses alone but
// is still logged and still uses up one of the device's votes.
void CountVote(const Call& call, const Definition& contest, const std::string& device, int winner, int loser,
               bool isSkip)
{
    if (!isSkip) {
        call.Database.Run("UPDATE contest_entry SET wins = wins + 1 WHERE record_id = ?", {winner});
        call.Database.Run("UPDATE contest_entry SET losses = losses + 1 WHERE record_id = ?", {loser});
    }
    call.Database.Run("INSERT INTO contest_vote (contest_id, device, winner, loser, skipped, at) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {contest.ContestId, device, winner, loser, isSkip ? 1 : 0, Text(Now())});
    // The first vote inserts the row with 1, and later ones raise it. PairFor counts the log above
    // instead, so clearing contest_voter gives a device its votes back without restarting its
    // draws.
    call.Database.Run("INSERT INTO contest_voter VALUES (?, ?, 1) ON CONFLICT (contest_id, device) DO UPDATE SET "
                      "votes = votes + 1",
                      {contest.ContestId, device});
}

// The plain share of wins in whole percent, rounded down: 2 of 3 gives 66, and no votes give 0. It
// does not use the weighting of StandingsOf, so an entry with a ratio of 100 from one vote can
// rank below one with 90 from ten.
int Ratio(const Call& call, int recordId)
{
    const auto rows = call.Database.Run("SELECT wins, losses FROM contest_entry WHERE record_id = ?", {recordId});
    if (rows.empty())
        return 0;
    const int wins = Int(rows.front()["wins"]);
    const int votes = wins + Int(rows.front()["losses"]);
    return votes == 0 ? 0 : wins * 100 / votes;
}

std::vector<int> Standings(const Call& call, int contestId)
{
    std::vector<int> ids;
    for (const Standing& entry : StandingsOf(call, contestId))
        ids.push_back(entry.RecordId);
    return ids;
}

// Counts from 1, with 0 for a record that is not in the contest. The standings are read and sorted
// anew on each call.
int RankOf(const Call& call, int contestId, int recordId)
{
    const auto ids = Standings(call, contestId);
    const auto found = std::ranges::find(ids, recordId);
    return found == ids.end() ? 0 : static_cast<int>(found - ids.begin()) + 1;
}

int EntrantCount(const Call& call, int contestId)
{
    return Int(
        call.Database.Run("SELECT COUNT(*) AS n FROM contest_entry WHERE contest_id = ?", {contestId}).front()["n"]);
}

// The average over no entries is NULL, which becomes "0", so the reply carries a number in any
// case.
std::string AverageVotes(const Call& call, int contestId)
{
    const auto rows =
        call.Database.Run("SELECT AVG(wins + losses) AS average FROM contest_entry WHERE contest_id = ?", {contestId});
    const std::string average = rows.front()["average"].ToString();
    return average.empty() ? "0" : average;
}

// Knows the population alone: the user id of a real account is not in this table and gives no
// value.
std::optional<std::string> PlayerName(const Call& call, const std::string& userId)
{
    const auto rows = call.Database.Run("SELECT name FROM contest_player WHERE user_id = ?", {userId});
    return rows.empty() ? std::nullopt : std::optional(rows.front()["name"].ToString());
}

std::optional<PlayerFacts> Player(const Call& call, const std::string& userId)
{
    const auto rows = call.Database.Run("SELECT name, level, vip FROM contest_player WHERE user_id = ?", {userId});
    if (rows.empty())
        return std::nullopt;
    return PlayerFacts{rows.front()["name"].ToString(), Int(rows.front()["level"]), Int(rows.front()["vip"])};
}

namespace {

// A contest together with the rank taken in it; FinishedPlaces keeps ranks of 1 and up only.
struct Place {
    Definition Contest;
    int Rank = 0;
};

/// The places that one of the population took in the contests that have finished.
std::vector<Place> FinishedPlaces(const Call& call, const std::string& userId)
{
    std::vector<Place> places;
    // The inner joins leave out devices' entries, which have no player, and contests that are not
    // marked as finished. A contest whose definition can no longer be found is passed over below.
    const auto entries =
        call.Database.Run("SELECT e.contest_id, e.record_id FROM contest_entry e JOIN contest_player p ON p.player = "
                          "e.player JOIN contest_finished f ON f.contest_id = e.contest_id WHERE p.user_id = ?",
                          {userId});
    for (const Json& entry : entries) {
        const int contestId = Int(entry["contest_id"]);
        if (const auto contest = Find(call, contestId))
            if (const int rank = RankOf(call, contestId, Int(entry["record_id"])); rank > 0)
                places.push_back({*contest, rank});
    }
    return places;
}

}

// The lowest rank number is the best one. 0 means that the player has no finished contest of this
// type, which is why it is tested apart from the comparison.
int BestFinishedRank(const Call& call, const std::string& userId, const std::string& type)
{
    int best = 0;
    for (const Place& place : FinishedPlaces(call, userId))
        if (place.Contest.Type == type && (best == 0 || place.Rank < best))
            best = place.Rank;
    return best;
}

// Falls in a line from the first place to basePercent at the last. With 50 entrants and a base of
// 60, rank 10 gives 100 - 40 * 10 / 50 = 92. The division rounds down, so rank 2 of 90 would come
// to 100; the cap at 99 keeps that score for the winner. No entrants, or a rank at or past the
// last, gives the base and avoids dividing by zero.
int PlaceScore(int rank, int entrants, int basePercent)
{
    if (rank == 1)
        return 100;
    if (entrants == 0 || rank >= entrants)
        return basePercent;
    return std::min(99, 100 - ((100 - basePercent) * rank) / entrants);
}

// The mean over all finished contests, rounded down: places worth 92 and 85 give 88. A player
// without any gets 0, which also avoids dividing by zero.
int ChallengesScore(const Call& call, const std::string& userId)
{
    const std::vector<Place> places = FinishedPlaces(call, userId);
    int sum = 0;
    for (const Place& place : places)
        sum += PlaceScore(place.Rank, EntrantCount(call, place.Contest.ContestId), place.Contest.BasePercent);
    return places.empty() ? 0 : sum / static_cast<int>(places.size());
}
}
