#include "backend/models/Account.h"

#include "backend/DataModel.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

namespace LocalBackend {

bool IsDeviceOfAccount(Store& database, const std::string& account, const std::string& device)
{
    return !account.empty() && !device.empty() &&
           !database.Run("SELECT 1 FROM account_device WHERE account = ? AND device = ?", {account, device}).empty();
}

namespace {
constexpr size_t MostNameLength = 40;
constexpr size_t MostDeviceLength = 128;
constexpr size_t FewestPhraseLength = 6;
constexpr size_t MostPhraseLength = 128;
/// Rounds of the slow digest: some tenths of a second a try, which no guesser can afford many of.
constexpr int DigestRounds = 200000;
/// Wrong pass phrases in a row that are answered at once; each one after them holds the account for twice as long.
constexpr int FreeTries = 3;
constexpr int64_t FirstHoldSeconds = 30;
constexpr int64_t LongestHoldSeconds = 3600;

/// What is kept of a pass phrase: the digest's rounds, its salt and the digest, never the phrase.
std::string Kept(const std::string& phrase)
{
    const Bytes salt = Digest::SecureRandomBytes(16);
    return fmt::format("pbkdf2-sha256${}${}${}", DigestRounds, Hex::Encode(salt),
                       Hex::Encode(Digest::SlowSha256(phrase, salt, DigestRounds)));
}

bool Matches(const std::string& kept, const std::string& phrase)
{
    const auto parts = Strings::Split(kept, "$");
    const auto rounds = parts.size() == 4 ? TryParseInt(parts[1]) : std::nullopt;
    if (!rounds || *rounds < 1 || parts[0] != "pbkdf2-sha256")
        return false;
    const Bytes wanted = Hex::Decode(parts[3]);
    const Bytes digest = Digest::SlowSha256(phrase, Hex::Decode(parts[2]), *rounds, wanted.size());
    // Every byte is compared, so that the time taken tells nothing of how much matched.
    uint8_t difference = 0;
    for (size_t i = 0; i < wanted.size(); ++i)
        difference |= digest[i] ^ wanted[i];
    return !wanted.empty() && difference == 0;
}

Json Refusal(std::string_view words, std::string_view field = "phrase")
{
    return Json::Table({{"failure", std::string(words)}, {"field", std::string(field)}});
}

std::string HoldWords(int64_t seconds)
{
    return seconds >= 90 ? fmt::format("Too many wrong pass phrases: try again in {} minutes.", (seconds + 59) / 60)
                         : fmt::format("Too many wrong pass phrases: try again in {} seconds.", seconds);
}

/// Counts a wrong pass phrase; past the free tries, the account takes none until its hold is over.
Json Wrong(const Call& call, const std::string& account)
{
    const auto rows = call.Database.Run("SELECT failures FROM account_try WHERE account = ?", {account});
    const int failures = (rows.empty() ? 0 : TryParseInt(rows.front()["failures"].ToString()).value_or(0)) + 1;
    int64_t hold = 0;
    if (failures >= FreeTries)
        hold = std::min(LongestHoldSeconds, FirstHoldSeconds << std::min(failures - FreeTries, 10));
    call.Database.Run("INSERT OR REPLACE INTO account_try (account, failures, held_until) VALUES (?, ?, ?)",
                      {account, std::to_string(failures), std::to_string(Clock::UtcNow().ToUnixSeconds() + hold)});
    const std::string words = "That is not this account's pass phrase.";
    return Refusal(hold ? fmt::format("{} {}", words, HoldWords(hold)) : words);
}

/// Seconds that the account still takes no pass phrase.
int64_t HeldFor(const Call& call, const std::string& account)
{
    const auto rows = call.Database.Run("SELECT held_until FROM account_try WHERE account = ?", {account});
    const int64_t until = rows.empty() ? 0 : TryParseLong(rows.front()["held_until"].ToString()).value_or(0);
    return std::max<int64_t>(0, until - Clock::UtcNow().ToUnixSeconds());
}

/// What a sign-in was sent: the name as typed, trimmed, and the pass phrase; both empty when the name is no text.
struct SignInSent {
    std::string Name;
    std::string Phrase;
};

SignInSent SentIn(const Json& arguments)
{
    const auto argument = [&](int index) { return index < arguments.Count() ? arguments.At(index) : Json(); };
    const Json name = argument(0);
    const Json phrase = argument(2);
    return {name.IsText() ? std::string(Strings::Trim(name.ToString())) : "", phrase.IsText() ? phrase.ToString() : ""};
}

/// The slow digests of a sign-in, worked out before it and outside the server's lock: for a name that has a pass
/// phrase, whether the one sent matches it ("matches") and for which kept digest ("for"); otherwise the digest to keep
/// of the one sent ("kept"). Null for what the sign-in refuses before any digest.
Json PrepareSignIn(const Json& arguments, const DataModel::Read& read)
{
    const SignInSent sent = SentIn(arguments.IsList() ? arguments : Json());
    const std::string& name = sent.Name;
    const std::string& phrase = sent.Phrase;
    if (name.empty() || name.size() > MostNameLength || phrase.size() > MostPhraseLength)
        return Json();
    const auto proof = read("SELECT kept FROM account_proof JOIN account ON account_proof.account = account.id "
                            "WHERE account.name_key = ?",
                            {Strings::ToLower(name)});
    if (proof.empty())
        return phrase.size() < FewestPhraseLength ? Json() : Json::Table({{"kept", Kept(phrase)}});
    const std::string kept = proof.front()["kept"].ToString();
    return Json::Table({{"for", kept}, {"matches", Matches(kept, phrase)}});
}

/// Said when the account gained its pass phrase between a sign-in's digest and the sign-in itself.
Json Changed()
{
    return Refusal("This account changed while you signed in: please try again.");
}

/// The stand-in for an outside account: a name that the player types and a pass phrase that proves it. The same name,
/// in any letter case, always gets the same id, so two data folders signed in to one name are two devices of one
/// player. The first sign-in to a name makes the account and keeps its pass phrase; a device joins it only with that
/// phrase, and then alone sees its backups and its profile. An account made before it had a pass phrase takes one
/// from a device that signed in to it before. The digests come from the preparation when the server made one, and are
/// worked out here only when the action runs without it.
Json SignIn(const Call& call)
{
    const SignInSent sent = SentIn(call.Arguments);
    const std::string& name = sent.Name;
    const std::string& phrase = sent.Phrase;
    if (name.empty() || name.size() > MostNameLength)
        return Refusal("Please type a name of 1 to 40 letters.", "name");
    const Json device = call.Argument(1);
    if (!device.IsText() || device.ToString().empty() || device.ToString().size() > MostDeviceLength)
        return Refusal("This device cannot sign in.", "name");
    if (phrase.size() > MostPhraseLength)
        return Refusal("A pass phrase has at most 128 letters.");
    const bool isPrepared = !call.Prepared.IsNull();
    // The digest to keep of the phrase sent, for an account that has none yet; empty when the account gained one
    // since its preparation.
    const auto toKeep = [&] {
        return !isPrepared ? Kept(phrase) : call.Prepared["kept"].IsText() ? call.Prepared["kept"].ToString() : "";
    };
    const std::string key = Strings::ToLower(name);
    auto rows = call.Database.Run("SELECT id, name FROM account WHERE name_key = ?", {key});
    if (rows.empty()) {
        if (phrase.size() < FewestPhraseLength)
            return Refusal("A new account needs a pass phrase of at least 6 letters.");
        const std::string kept = toKeep();
        if (kept.empty())
            return Changed();
        call.Database.Run("INSERT INTO account (name_key, name, id) VALUES (?, ?, ?)", {key, name, NewToken()});
        rows = call.Database.Run("SELECT id, name FROM account WHERE name_key = ?", {key});
        call.Database.Run("INSERT INTO account_proof (account, kept) VALUES (?, ?)", {rows.front()["id"], kept});
    } else {
        const std::string account = rows.front()["id"].ToString();
        if (const int64_t held = HeldFor(call, account))
            return Refusal(HoldWords(held));
        const auto proof = call.Database.Run("SELECT kept FROM account_proof WHERE account = ?", {account});
        if (proof.empty()) {
            if (!IsDeviceOfAccount(call.Database, account, device.ToString()))
                return Refusal("This account has no pass phrase yet: choose one on a device that signed in to it "
                               "before.");
            if (phrase.size() < FewestPhraseLength)
                return Refusal("Choose a pass phrase of at least 6 letters for this account.");
            const std::string kept = toKeep();
            if (kept.empty())
                return Changed();
            call.Database.Run("INSERT INTO account_proof (account, kept) VALUES (?, ?)", {account, kept});
        } else {
            const std::string kept = proof.front()["kept"].ToString();
            if (isPrepared && call.Prepared["for"].ToString() != kept)
                return Changed();
            if (!(isPrepared ? call.Prepared["matches"].AsBool() : Matches(kept, phrase)))
                return Wrong(call, account);
        }
        call.Database.Run("DELETE FROM account_try WHERE account = ?", {account});
    }
    call.Database.Run("INSERT OR IGNORE INTO account_device (account, device) VALUES (?, ?)",
                      {rows.front()["id"], device});
    return Json::Table({{"id", rows.front()["id"]}, {"name", name}});
}

const DataModel
    account("Vessa_UserService_AccountService",
            {"CREATE TABLE IF NOT EXISTS account (name_key TEXT PRIMARY KEY, name TEXT, id TEXT)", AccountDeviceTable,
             "CREATE TABLE IF NOT EXISTS account_proof (account TEXT PRIMARY KEY, kept TEXT)",
             "CREATE TABLE IF NOT EXISTS account_try (account TEXT PRIMARY KEY, failures TEXT, held_until TEXT)"},
            {{"actionSignIn", SignIn}}, {{"actionSignIn", PrepareSignIn}});
}
}
