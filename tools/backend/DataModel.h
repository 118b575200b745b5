#pragma once

#include "backend/Store.h"
#include "runtime/OrderedMap.h"

#include <functional>
#include <span>

namespace LocalBackend {

/// What an action is given.
struct Call {
    const Json& Arguments;
    Store& Database;
    const std::string& ContentFolder;
    /// Such as "http://127.0.0.1:8080", without a closing slash.
    const std::string& ServerUrl;
    /// Whether the server was started for a developer, who may use the game's developer actions.
    bool Developer = false;
    /// What the action's slow part worked out before it, outside the database's lock; null when it has none, or when
    /// the action is run without it.
    Json Prepared;

    /// Null when the caller sent fewer.
    Json Argument(int index) const { return index < Arguments.Count() ? Arguments.At(index) : Json(); }
};

/// A data model: its tables and its actions. An action gives its answer, or throws to report a failure; it runs in
/// a transaction of its own. A model is one file in models/, which registers it by defining it.
///
/// The server runs one action at a time, so an action whose work is slow by design, such as a pass phrase's digest,
/// would hold every other client waiting. Such an action has a preparation, which the server runs first, outside its
/// lock, and whose answer the action finds in `Call::Prepared`. A preparation may read the database through `Read`,
/// one statement at a time; what it read may have changed by the time the action runs, which the action checks.
class DataModel {
public:
    using Action = std::function<Json(const Call&)>;
    using Read = std::function<std::vector<Json>(std::string_view sql, const std::vector<Json>& values)>;
    using Preparation = std::function<Json(const Json& arguments, const Read& read)>;

    DataModel(const std::string& name, std::vector<std::string> schema, OrderedMap<std::string, Action> actions,
              OrderedMap<std::string, Preparation> preparations = {});

    static void CreateAllTables(Store& database);

    /// Every model's name with each of its actions.
    static std::vector<std::pair<std::string, std::string>> AllActions();

    /// Throws KeyError for an unknown model or action.
    static Json Run(const std::string& model, const std::string& action, const Call& call);

    /// The answer of the action's preparation; null for an action without one, or unknown.
    static Json Prepare(const std::string& model, const std::string& action, const Json& arguments, const Read& read);

private:
    std::vector<std::string> _schema;
    OrderedMap<std::string, Action> _actions;
    OrderedMap<std::string, Preparation> _preparations;
};

/// A fresh id that cannot be guessed.
std::string NewToken();

/// The rows of `table` that `where` picks, in the servers' table form: the column names under "title", then one list
/// of texts a row under "data". `where` is the caller's own SQL, with a `?` for each of the values.
Json TableOf(Store& database, const char* table, std::span<const char* const> columns, const std::string& where,
             const std::vector<Json>& values);

}
