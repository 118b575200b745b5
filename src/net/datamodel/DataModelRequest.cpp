/*
 * Holds the arguments and paging of one action, and derives from them the parameters for the wire
 * and the key for the cache. The setters chain. Parameters and Order, when they change something,
 * also mark the total as unknown and drop the cached answer. GetQueryId starts from the table of
 * GetRequestParameters, so a key added there becomes part of the cache key unless it is removed
 * again.
 */
#include "net/datamodel/DataModelRequest.h"

#include "net/WWWTranscoder.h"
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
    // An action that the model does not declare has no arguments, and its paging stays as it was.
    if (!ContainsAction(_actionName))
        return;
    // Each declared argument is present as null from the start. Parameters relies on this to tell
    // declared names from others, and GetArguments to send a null for one that was not given.
    for (const std::string& argument : _model->Actions.at(_actionName))
        _parameters.Set(argument, nullptr);
    _order = {};
    _page = 1;
    _limit = 0;
    _total = 0;
}

// An undeclared name changes nothing. A declared one clears the arguments and paging, even if it
// is the current action.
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
    // Only a text or a null can be the very value held: a number, a flag, a list or a table is a new value each time
    // it is given, even one equal to the value held, and the total is asked again.
    for (const auto& [key, value] : conditions.Members())
        hasChanged |= std::exchange(_parameters.At(key), value) != value || !(value.IsText() || value.IsNull());
    // The values are stored by now, so the cache entry dropped is the one for the new arguments.
    return hasChanged ? ResetTotal().Invalidate() : *this;
}

// Unlike Parameters, this checks no name and leaves the total and the cache as they are. A value
// under an undeclared name is held but not sent.
DataModelRequest& DataModelRequest::Parameter(std::string_view key, Json value)
{
    _parameters.Set(key, std::move(value));
    return *this;
}

Json DataModelRequest::GetArguments() const
{
    Json arguments = Json::List();
    // The wire carries values without names, so the order must be the declared one: for first,
    // second with only second set to 7, the list is null, 7.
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
    // Pages count from 1, so 0 and below become 1. The total is kept while pages are turned.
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
    // A page number means other rows under another order, so paging starts over. The cache entry
    // is dropped last, since its key contains the order and the page.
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
        // Both 0, as after a reset, and -1, as after a change, ask for the total; a known total
        // such as 40 does not.
        params.Set("needTotal", _total < 1);
        params.Set("select", _select);
    }
    return params;
}

std::string DataModelRequest::GetQueryId() const
{
    Json query = GetRequestParameters();
    // These do not affect which rows are meant. With needTotal left in, one page would have two
    // keys, before and after its total is known.
    for (const char* unasked : {"requestId", "needTotal", "options"})
        query.Remove(unasked);
    // Turns a list into one text, so 7 and "x" become "7,x". A key that is absent, like select
    // outside a find, stays null and is skipped below.
    const auto joined = [&](const char* key) {
        const Json& list = query[key];
        if (list.IsNull())
            return Json();
        std::vector<std::string> texts;
        for (const Json& item : list.Items())
            if (!item.IsNull())
                texts.push_back(item.ToString());
        return Json(Strings::Join(",", texts));
    };
    query.Set("args", joined("args"));
    query.Set("select", joined("select"));
    std::vector<std::string> pieces;
    for (const auto& [key, value] : query.Members())
        if (!value.IsNull())
            pieces.push_back(
                fmt::format("{0}={1}", WWWTranscoder::URLEncode(key), WWWTranscoder::URLEncode(value.ToString())));
    return Md5Hash(Strings::Join("&", pieces));
}

std::string DataModelRequest::Md5Hash(std::string_view text)
{
    return Hex::Encode(Digest::Md5(AsBytes(Strings::ToAscii(text))), Hex::Case::Upper);
}

}
