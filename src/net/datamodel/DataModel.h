#pragma once

#include "net/datamodel/DataModelRequest.h"

namespace Vessa::Net::Datamodel {

/// A data model of the back end: a name and its actions. A feature's facade derives from it and adds a builder for
/// each action that it uses. A facade may be dropped as soon as it has given out its request:
///
///     auto request = SocialWebService().ActionGetServerTime(onAnswer);
///     request->ErrorHandler = onFailure;
///     request->Commit(RequestPriority::High);
class DataModel {
public:
    /// `header` lists columns as "a,b"; `actions` reads "actionOne:first,second;actionTwo:first". Nothing is
    /// trimmed, and nothing after a colon declares one argument without a name.
    DataModel(std::string name, std::string_view header, std::string_view actions);

    const std::string& Name() const { return _declaration->Name; }
    const std::vector<std::string>& Header() const { return _declaration->Header; }

    /// Null for an action that is not declared.
    const std::vector<std::string>* GetActionArguments(const std::string& actionName) const;

    /// The model's one request for that action, with both its handlers cleared and the table `conditions` merged in.
    Ptr<DataModelRequest> GetModelRequest(const std::string& actionName, const Json& conditions = {});
    /// The model's one request for that action, with its handler replaced and the table `conditions` merged in.
    Ptr<DataModelRequest> GetModelRequest(const std::string& actionName, JsonResponseHandler handler,
                                          const Json& conditions = {});
    Ptr<DataModelRequest> GetModelRequest(const std::string& actionName, DataMatrixHandler handler,
                                          const Json& conditions = {});

    /// The same with the arguments in their declared order.
    Ptr<DataModelRequest> Request(const std::string& actionName, std::vector<Json> arguments,
                                  JsonResponseHandler handler);
    Ptr<DataModelRequest> Request(const std::string& actionName, std::vector<Json> arguments,
                                  DataMatrixHandler handler);

private:
    Ptr<DataModelRequest> RequestFor(const std::string& actionName, const Json& conditions);

    Ptr<ModelDeclaration> _declaration = New<ModelDeclaration>();
    OrderedMap<std::string, Ptr<DataModelRequest>> _modelRequests;
};

}
