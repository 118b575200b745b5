#include "net/datamodel/DataModelRequest.h"

#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/text/Strings.h"

namespace Vessa::Net::Datamodel {

DataModelRequest::DataModelRequest(Ptr<const ModelDeclaration> model, std::string actionName)
    : _model(std::move(model)), _actionName(std::move(actionName))
{
    Reset();
}

void DataModelRequest::Reset()
{
    _parameters = Json::Table();
    for (const std::string& argument : _model->Actions.ValueOr(_actionName))
        _parameters.Set(argument, nullptr);
    _order = {};
    _page = 1;
    _limit = 0;
    _total = 0;
}

DataModelRequest& DataModelRequest::Action(const std::string& name)
{
    if (ContainsAction(name)) {
        _actionName = name;
        Reset();
    }
    return *this;
}

DataModelRequest& DataModelRequest::Handler(JsonResponseHandler handler)
{
    _jsonResponseHandler = std::move(handler);
    _dataMatrixHandler = nullptr;
    return *this;
}

DataModelRequest& DataModelRequest::Handler(DataMatrixHandler handler)
{
    _dataMatrixHandler = std::move(handler);
    _jsonResponseHandler = nullptr;
    return *this;
}

DataModelRequest& DataModelRequest::Parameters(const Json& conditions)
{
    bool hasChanged = false;
    for (const auto& [key, value] : conditions.Members())
        hasChanged |= std::exchange(_parameters.At(key), value) != value;
    return hasChanged ? ResetTotal().Invalidate() : *this;
}

DataModelRequest& DataModelRequest::Parameter(std::string_view key, Json value)
{
    _parameters.Set(key, std::move(value));
    return *this;
}

Json DataModelRequest::GetArguments() const
{
    Json arguments = Json::List();
    for (const std::string& name : _model->Actions.at(_actionName))
        arguments.Add(_parameters[name]);
    return arguments;
}

DataModelRequest& DataModelRequest::Select(const std::vector<std::string>& columns)
{
    _select = Json::ListOf(columns);
    return *this;
}

DataModelRequest& DataModelRequest::Page(int page)
{
    _page = std::max(page, 1);
    return *this;
}

DataModelRequest& DataModelRequest::Limit(int limit)
{
    _limit = std::max(limit, 0);
    return *this;
}

DataModelRequest& DataModelRequest::Order(OptionalText order)
{
    if (order == _order)
        return *this;
    _order = std::move(order);
    return Page(1).ResetTotal().Invalidate();
}

DataModelRequest& DataModelRequest::SetTotal(int total)
{
    _total = total;
    return *this;
}

DataModelRequest& DataModelRequest::Bind(Value bind)
{
    _bind = std::move(bind);
    return *this;
}

DataModelRequest& DataModelRequest::Priority(RequestPriority priority)
{
    _priority = priority;
    return *this;
}

DataModelRequest& DataModelRequest::Persistent(std::function<void(const std::string&)> tokenHandler)
{
    _isPersistent = true;
    _persistentTokenHandler = std::move(tokenHandler);
    return *this;
}

Json DataModelRequest::GetRequestParameters(int requestId) const
{
    Json params = Json::Table({{"requestId", requestId < 0 ? Json() : Json(std::to_string(requestId))},
                               {"dataModel", _model->Name},
                               {"funcName", _actionName},
                               {"args", GetArguments()}});
    if (IsFind()) {
        params.Set("options", nullptr);
        params.Set("page", _page);
        params.Set("limit", _limit);
        params.Set("order", _order);
        params.Set("needTotal", _total < 1);
        params.Set("select", _select);
    }
    return params;
}

std::string DataModelRequest::GetQueryId() const
{
    Json query = GetRequestParameters();
    query.Remove("needTotal");
    return Hex::Encode(Digest::Md5(AsBytes(query.Serialize())), Hex::Case::Upper);
}

std::string DataModelRequest::Md5Hash(std::string_view text)
{
    return Hex::Encode(Digest::Md5(AsBytes(Strings::ToAscii(text))), Hex::Case::Upper);
}

}
