/*
 * Serves a small app store from two SQLite tables: it describes products, records purchases and
 * follows each one until it is delivered. Buying describes the product just as the product list
 * does, then stores a row with a signed receipt, and that receipt is what verifying and finishing
 * take to find the row again. Verifying only reads, while finishing sets the row's flag. Until
 * then the purchase stays in its device's unfinished list, so a delivery that was cut short can be
 * taken up later.
 */
#include "backend/DataModel.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Regex.h"
#include "runtime/time/Clock.h"

namespace LocalBackend {
namespace {
constexpr size_t MostIds = 200;
constexpr size_t LongestText = 4096;

/// The game's own titles of its twelve store packages; the store's titles contain them.
const OrderedMap<std::string, std::string>& PackageTitles()
{
    static const OrderedMap<std::string, std::string> titles = [] {
        OrderedMap<std::string, std::string> made;
        const std::pair<const char*, const char*> sizes[] = {{"1.99", "Purse"},  {"4.99", "Bag"},
                                                             {"9.99", "Box"},    {"19.99", "Chest"},
                                                             {"49.99", "Crate"}, {"99.99", "Vault"}};
        // Each size makes two titles: "1.99" and "Purse" give "qoxa_coins_1.99" as "Purse of Cash"
        // and "qoxa_gems_1.99" as "Purse of Gems".
        for (const auto& [price, size] : sizes) {
            made.Add(fmt::format("qoxa_coins_{}", price), fmt::format("{} of Cash", size));
            made.Add(fmt::format("qoxa_gems_{}", price), fmt::format("{} of Gems", size));
        }
        return made;
    }();
    return titles;
}

// Refuses a value that is no text, is empty or is longer than 4096 bytes, so the actions can use
// what they get without checking it again.
std::string TextArgument(const Call& call, std::string_view name)
{
    const Json value = call.Argument(0)[name];
    if (!value.IsText() || value.ToString().empty() || value.ToString().size() > LongestText)
        throw ArgumentError("The store needs a text for {}", name);
    return value.ToString();
}

/// What the store sells: the products of the content's list, then every product whose id ends in its dollar price,
/// such as "qoxa_gems_4.99" or "deal_starter_0.99".
std::optional<Json> Describe(const Call& call, const std::string& id)
{
    // Read anew for each id, so a changed list counts at once. A listed id takes its price and
    // title from here even when it also ends in a price.
    const std::string listed = Path::Join(call.ContentFolder, "server/store-products.json");
    if (File::Exists(listed))
        if (const auto products = Json::TryParse(File::ReadAllText(listed)); products && products->Contains(id)) {
            const Json& product = products->At(id);
            return Json::Table(
                {{"id", id}, {"price", "$" + product["price"].ToString()}, {"title", product["title"].ToString()}});
        }
    // The underscore, one to four digits and two decimals must close the id. "qoxa_gems_4.99"
    // gives "$4.99" and "Bag of Gems (Qoxa)"; "deal_starter_0.99" has no title of its own, so it
    // becomes "deal_starter_0.99 (Qoxa)".
    static const Regex priced(R"(_([0-9]{1,4}\.[0-9]{2})$)");
    const auto match = priced.Find(id);
    if (!match)
        return std::nullopt;
    const std::string title = PackageTitles().ValueOr(id, id);
    return Json::Table({{"id", id}, {"price", "$" + match->Groups.at(1)}, {"title", title + " (Qoxa)"}});
}

// Made at the first need and then kept in the database, so receipts still verify after a restart.
// Replacing the stored key would make every earlier receipt invalid.
std::string ReceiptKey(Store& database)
{
    const auto rows = database.Run("SELECT value FROM store_setting WHERE name = 'receipt_key'");
    if (!rows.empty())
        return rows.front()["value"].ToString();
    const std::string key = NewToken() + NewToken();
    database.Run("INSERT INTO store_setting (name, value) VALUES ('receipt_key', ?)", {key});
    return key;
}

// HMAC with SHA-256: the key is brought to the digest's block of 64 bytes, by hashing when it is
// longer and by zeros when it is shorter, then mixed into an inner and an outer digest.
Bytes Hmac(std::string_view key, std::string_view message)
{
    constexpr size_t block = 64;
    Bytes padded = key.size() > block ? Digest::Sha256(AsBytes(key)) : ToBytes(key);
    padded.resize(block, 0);
    Bytes inner(padded), outer(padded);
    for (size_t i = 0; i < block; ++i) {
        inner[i] ^= 0x36;
        outer[i] ^= 0x5c;
    }
    inner.insert(inner.end(), message.begin(), message.end());
    const Bytes innerDigest = Digest::Sha256(inner);
    outer.insert(outer.end(), innerDigest.begin(), innerDigest.end());
    return Digest::Sha256(outer);
}

// The signature covers the encoded text rather than the JSON, so it can be checked without
// decoding. Neither Base64 nor hex contains a dot, so the first dot always parts the two.
std::string Sign(Store& database, const Json& payload)
{
    const std::string body = Base64::Encode(AsBytes(payload.Serialize()));
    return body + "." + Hex::Encode(Hmac(ReceiptKey(database), body));
}

/// The purchase's row when the receipt is ours and unaltered; nothing otherwise.
std::optional<Json> Signed(Store& database, const std::string& receipt)
{
    const auto dot = receipt.find('.');
    if (dot == std::string::npos ||
        Hex::Encode(Hmac(ReceiptKey(database), receipt.substr(0, dot))) != receipt.substr(dot + 1))
        return std::nullopt;
    // A good signature is not enough: the purchase must also be on record. Product and device are
    // taken from this row, never from the receipt's own text.
    const auto rows = database.Run(
        "SELECT transaction_id, device, product, price, title, finished FROM store_purchase WHERE receipt = ?",
        {receipt});
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

Json RowToProduct(const Json& row, const std::string& receipt)
{
    return Json::Table({{"id", row["product"]},
                        {"price", row["price"]},
                        {"title", row["title"]},
                        {"transaction", row["transaction_id"]},
                        {"receipt", receipt}});
}

// Too many ids fail the whole call, but an id that is no text, is too long or is not sold is just
// left out. The answer can therefore be shorter than the request, and is to be matched by id, not
// by position.
Json Products(const Call& call)
{
    const Json ids = call.Argument(0)["ids"];
    if (!ids.IsList() || static_cast<size_t>(ids.Count()) > MostIds)
        throw ArgumentError("The store needs a list of at most {} ids", MostIds);
    Json products = Json::List();
    for (const Json& id : ids.Items())
        if (id.IsText() && id.ToString().size() <= LongestText)
            if (auto product = Describe(call, id.ToString()))
                products.Add(std::move(*product));
    return products;
}

Json Buy(const Call& call)
{
    const std::string device = TextArgument(call, "device");
    const std::string id = TextArgument(call, "id");
    const auto product = Describe(call, id);
    if (!product)
        throw ArgumentError("The store sells no {}", id);
    // A fresh token for each purchase keeps receipts apart even when one device buys the same
    // product twice within a second; the receipt column takes no duplicates.
    const std::string transaction = NewToken();
    const std::string receipt = Sign(call.Database, Json::Table({{"transaction", transaction},
                                                                 {"product", id},
                                                                 {"device", device},
                                                                 {"time", Clock::UtcNow().ToIso8601()}}));
    // Price and title are copied into the row, so a later change to the product list leaves past
    // purchases as they were bought.
    call.Database.Run("INSERT INTO store_purchase (transaction_id, device, product, price, title, receipt, finished) "
                      "VALUES (?, ?, ?, ?, ?, ?, 0)",
                      {transaction, device, id, product->At("price"), product->At("title"), receipt});
    // Has the same five fields as RowToProduct gives, so a new purchase and an unfinished one look
    // alike to the game.
    Json bought = *product;
    bought.Set("transaction", transaction);
    bought.Set("receipt", receipt);
    return bought;
}

/// "valid", "SignatureInvalid" for a receipt that is not ours or not for this product, or "DuplicateTransaction"
/// for one that was delivered already.
Json Verify(const Call& call)
{
    const std::string receipt = TextArgument(call, "receipt");
    const auto row = Signed(call.Database, receipt);
    if (!row || row->At("product").ToString() != TextArgument(call, "id"))
        return "SignatureInvalid";
    // The store hands every column back as text, so the flag is compared with "1" although its
    // column is an integer.
    return row->At("finished").ToString() == "1" ? "DuplicateTransaction" : "valid";
}

/// Only the device that bought a purchase may finish it: a receipt that reached someone else cannot take its
/// delivery away.
Json Finish(const Call& call)
{
    const std::string receipt = TextArgument(call, "receipt");
    const auto row = Signed(call.Database, receipt);
    if (!row)
        throw ArgumentError("That receipt is not the store's");
    if (row->At("device").ToString() != TextArgument(call, "device"))
        throw ArgumentError("That purchase is another device's");
    // Finishing the same receipt again changes nothing and still answers true, so a repeated call
    // does no harm.
    call.Database.Run("UPDATE store_purchase SET finished = 1 WHERE receipt = ?", {receipt});
    return true;
}

// The device's undelivered purchases, oldest first, each with the receipt that Finish needs.
Json Unfinished(const Call& call)
{
    Json products = Json::List();
    for (const Json& row :
         call.Database.Run("SELECT transaction_id, product, price, title, receipt FROM store_purchase "
                           "WHERE device = ? AND finished = 0 ORDER BY rowid",
                           {TextArgument(call, "device")}))
        products.Add(RowToProduct(row, row["receipt"].ToString()));
    return products;
}

// The tables are created only when absent, so a column added here does not reach a database that
// already has them.
const DataModel appStore(
    "Qoxa_AppStore",
    {"CREATE TABLE IF NOT EXISTS store_setting (name TEXT PRIMARY KEY, value TEXT)",
     "CREATE TABLE IF NOT EXISTS store_purchase (transaction_id TEXT PRIMARY KEY, device TEXT, product TEXT, price "
     "TEXT, title TEXT, receipt TEXT UNIQUE, finished INTEGER)"},
    {{"products", Products}, {"buy", Buy}, {"verify", Verify}, {"finish", Finish}, {"unfinished", Unfinished}});
}
}
