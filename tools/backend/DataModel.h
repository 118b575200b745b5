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

    /// Null when the caller sent fewer.
    Json Argument(int index) const { return index < Arguments.Count() ? Arguments.At(index) : Json(); }
};

/// A data model: its tables and its actions. An action gives its answer, or throws to report a failure; it runs in
/// a transaction of its own. A model is one file in models/, which registers it by defining it.
class DataModel {
public:
    using Action = std::function<Json(const Call&)>;

    DataModel(const std::string& name, std::vector<std::string> schema, OrderedMap<std::string, Action> actions);

    static void CreateAllTables(Store& database);

    /// Every model's name with each of its actions.
    static std::vector<std::pair<std::string, std::string>> AllActions();

    /// Throws KeyError for an unknown model or action.
    static Json Run(const std::string& model, const std::string& action, const Call& call);

private:
    std::vector<std::string> _schema;
    OrderedMap<std::string, Action> _actions;
};

/// A fresh id that cannot be guessed.
std::string NewToken();

/// The rows of `table` that `where` picks, in the servers' table form: the column names under "title", then one list
/// of texts a row under "data". `where` is the caller's own SQL, with a `?` for each of the values.
Json TableOf(Store& database, const char* table, std::span<const char* const> columns, const std::string& where,
             const std::vector<Json>& values);

}
