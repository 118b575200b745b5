/*
 * Parses a model's declaration from text and gives out its requests. Each action has one request,
 * made on first use and kept in a map, so asking again returns the same object with its handlers
 * changed. The Request overloads turn arguments by position into a table by name and pass it to
 * GetModelRequest, which merges it through RequestFor. Requests share the declaration, which is
 * why they can outlive the model.
 */
#include "net/datamodel/DataModel.h"

#include "runtime/text/Strings.h"

namespace Vessa::Net::Datamodel {

DataModel::DataModel(std::string name, std::string_view header, std::string_view actions)
{
    _declaration->Name = std::move(name);
    // The empty text is not split, so that no header means no columns.
    if (!header.empty())
        _declaration->Header = Strings::Split(header, ',');
    for (const std::string& action : Strings::Split(actions, ';'))
        if (const auto parts = Strings::Split(action, ':'); parts.size() == 2)
            _declaration->Actions.Add(parts[0], Strings::Split(parts[1], ','));
}

// The pointer leads into the shared declaration, so it lasts only as long as the model or one of
// its requests.
const std::vector<std::string>* DataModel::GetActionArguments(const std::string& actionName) const
{
    return _declaration->Actions.contains(actionName) ? &_declaration->Actions.at(actionName) : nullptr;
}

Ptr<DataModelRequest> DataModel::GetModelRequest(const std::string& actionName, const Json& conditions)
{
    // Conditions are merged before the handlers change, so an undeclared argument throws with the
    // old handlers still in place.
    auto request = RequestFor(actionName, conditions);
    request->NoHandler();
    return request;
}

Ptr<DataModelRequest> DataModel::GetModelRequest(const std::string& actionName, JsonResponseHandler handler,
                                                 const Json& conditions)
{
    auto request = RequestFor(actionName, conditions);
    request->Handler(std::move(handler));
    return request;
}

Ptr<DataModelRequest> DataModel::GetModelRequest(const std::string& actionName, DataMatrixHandler handler,
                                                 const Json& conditions)
{
    auto request = RequestFor(actionName, conditions);
    request->Handler(std::move(handler));
    return request;
}

namespace {
// More arguments than names throw. Fewer leave the last names out of the table, so the request
// keeps what it holds for them, which is null after a reset.
Json ConditionsOf(const std::vector<std::string>& names, std::vector<Json> arguments)
{
    Json conditions = Json::Table();
    for (std::size_t i = 0; i < arguments.size(); ++i)
        conditions.Set(names.at(i), std::move(arguments[i]));
    return conditions;
}
}

Ptr<DataModelRequest> DataModel::Request(const std::string& actionName, std::vector<Json> arguments,
                                         JsonResponseHandler handler)
{
    return GetModelRequest(actionName, std::move(handler),
                           ConditionsOf(_declaration->Actions.at(actionName), std::move(arguments)));
}

Ptr<DataModelRequest> DataModel::Request(const std::string& actionName, std::vector<Json> arguments,
                                         DataMatrixHandler handler)
{
    return GetModelRequest(actionName, std::move(handler),
                           ConditionsOf(_declaration->Actions.at(actionName), std::move(arguments)));
}

Ptr<DataModelRequest> DataModel::RequestFor(const std::string& actionName, const Json& conditions)
{
    Ptr<DataModelRequest>& request = _modelRequests[actionName];
    // The lookup above has put in an empty slot for a new action, to be filled here. The name is
    // not checked against the declaration.
    if (!request)
        request = New<DataModelRequest>(_declaration, actionName);
    // The default conditions are null and leave the arguments alone.
    if (!conditions.IsNull())
        request->Parameters(conditions);
    return request;
}

}
