/*
 * Keeps a registry of data models by name and runs their actions against the database. Each model
 * enters itself when constructed; CreateAllTables then prepares the tables, after which Prepare
 * and Run look up a model and action by name. Prepare does its work without a transaction, while
 * Run wraps the action in one.
 */
#include "backend/DataModel.h"

#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"

namespace LocalBackend {
namespace {
OrderedMap<std::string, const DataModel*>& Models()
{
    // A local static exists from its first use, so models defined as globals in other files can
    // register whatever their order of construction.
    static OrderedMap<std::string, const DataModel*> models;
    return models;
}
}

DataModel::DataModel(const std::string& name, std::vector<std::string> schema, OrderedMap<std::string, Action> actions,
                     OrderedMap<std::string, Preparation> preparations)
    : _schema(std::move(schema)), _actions(std::move(actions)), _preparations(std::move(preparations))
{
    // The registry keeps the bare address, so a model must stay in place for as long as the
    // registry is used.
    Models().Add(name, this);
}

void DataModel::CreateAllTables(Store& database)
{
    for (const DataModel* model : Models().Values())
        for (const std::string& statement : model->_schema)
            database.Run(statement);
}

std::vector<std::pair<std::string, std::string>> DataModel::AllActions()
{
    std::vector<std::pair<std::string, std::string>> actions;
    for (const auto& [name, model] : Models())
        for (const std::string& action : model->_actions.Keys())
            actions.emplace_back(name, action);
    return actions;
}

Json DataModel::Run(const std::string& model, const std::string& action, const Call& call)
{
    const DataModel* found = Models().ValueOr(model);
    // Checked before BEGIN, so an unknown name leaves no transaction open.
    if (!found || !found->_actions.contains(action))
        throw KeyError("There is no action {}/{}", model, action);
    call.Database.Run("BEGIN");
    try {
        Json answer = found->_actions.at(action)(call);
        // Inside the try, so a failed commit is rolled back too.
        call.Database.Run("COMMIT");
        return answer;
    } catch (const std::exception&) {
        call.Database.Run("ROLLBACK");
        throw;
    }
}

Json DataModel::Prepare(const std::string& model, const std::string& action, const Json& arguments, const Read& read)
{
    const DataModel* found = Models().ValueOr(model);
    return found && found->_preparations.contains(action) ? found->_preparations.at(action)(arguments, read) : Json();
}

std::string NewToken()
{
    // Sixteen bytes give 32 hex digits.
    return Hex::Encode(Digest::SecureRandomBytes(16));
}

Json TableOf(Store& database, const char* table, std::span<const char* const> columns, const std::string& where,
             const std::vector<Json>& values)
{
    Json titles = Json::List();
    for (const char* column : columns)
        titles.Add(column);
    Json rows = Json::List();
    for (const Json& row : database.Run(fmt::format("SELECT * FROM {} WHERE {}", table, where), values)) {
        Json cells = Json::List();
        // Cells follow the order of `columns`, matching the titles, not the table's own order.
        for (const char* column : columns)
            cells.Add(row[column].ToString());
        rows.Add(std::move(cells));
    }
    return Json::Table({{"title", titles}, {"data", rows}});
}

}
