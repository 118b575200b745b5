#pragma once

#include "net/datamodel/DataMatrix.h"
#include "net/protocol/JsonResponse.h"
#include "runtime/OrderedMap.h"
#include "runtime/Routine.h"
#include "runtime/Signal.h"

namespace Vessa::Net::Protocol {
class JsonRequest;
}

namespace Vessa::Net::Datamodel {

class DataModelRequest;

using JsonResponseHandler = std::function<void(const Protocol::JsonResponse&, DataModelRequest&)>;
using DataMatrixHandler = std::function<void(const DataMatrix&, DataModelRequest&)>;

enum class RequestPriority { HitchHiker = -10, Low = -5, Default = 0, Medium = 5, High = 10 };

struct ModelDeclaration {
    std::string Name;
    std::vector<std::string> Header;
    /// The argument names of each action, in the order of the wire.
    OrderedMap<std::string, std::vector<std::string>> Actions;
};

/// One action of a data model: fill it in, then commit it. Each commit that is sent ends in exactly one call, on the
/// main thread and never inside the commit, of the reply handler or of `ErrorHandler`. The request keeps itself alive
/// until then. A commit clears the arguments and the paging; all else stays for the next one.
class DataModelRequest : public Object {
public:
    static constexpr auto ProtocolName = "protocol_domain_model";

    DataModelRequest(Ptr<const ModelDeclaration> model, std::string actionName);

    /// Hears of transport failures, of failures that the server reports, and of the time-out.
    std::function<void(const std::vector<Error>&)> ErrorHandler;

    /// Gives up after `TimeOutCount` seconds of the dispatcher's time.
    bool SetTimeOut = false;
    int TimeOutCount = 15;
    std::atomic<bool> SuccessfulComeBack = false;
    std::atomic<bool> IsTimeOut = false;

    const std::string& ActionName() const { return _actionName; }
    const Ptr<const ModelDeclaration>& GetDataModel() const { return _model; }
    /// Puts the request under another model; its action and arguments stay as they are.
    DataModelRequest& DataModel(Ptr<const ModelDeclaration> model)
    {
        _model = std::move(model);
        return *this;
    }
    bool ContainsAction(const std::string& name) const { return _model->Actions.contains(name); }
    /// Switches to another action, if the model has it.
    DataModelRequest& Action(const std::string& name);

    /// A request has one reply handler: a table's for actions whose name begins with "find", else a node's.
    DataModelRequest& Handler(JsonResponseHandler handler);
    DataModelRequest& Handler(DataMatrixHandler handler);
    DataModelRequest& NoHandler() { return Handler(JsonResponseHandler()); }

    /// Merges a table of arguments; one that the action does not declare throws KeyError.
    DataModelRequest& Parameters(const Json& conditions);
    DataModelRequest& Parameter(std::string_view key, Json value);
    const Json& GetParamValue(std::string_view key) const { return _parameters[key]; }
    Json GetArguments() const;

    DataModelRequest& Select(const std::vector<std::string>& columns);
    DataModelRequest& Page(int page);
    DataModelRequest& Limit(int limit);
    DataModelRequest& Order(OptionalText order);
    DataModelRequest& SetTotal(int total);
    DataModelRequest& ResetTotal() { return SetTotal(-1); }
    DataModelRequest& Bind(Value bind);
    DataModelRequest& Priority(RequestPriority priority);
    /// Applies a prepared adjustment inside a chain.
    DataModelRequest& Execute(const std::function<void(DataModelRequest&)>& adjustment)
    {
        if (adjustment)
            adjustment(*this);
        return *this;
    }
    int GetPage() const { return _page; }
    int GetLimit() const { return _limit; }
    int GetTotal() const { return _total; }
    const Value& GetBind() const { return _bind; }
    RequestPriority GetPriority() const { return _priority; }

    /// Committed while offline, the call waits in the offline queue and the handler gets its token; without a
    /// handler it is dropped. Neither is ever answered.
    DataModelRequest& Persistent(std::function<void(const std::string&)> tokenHandler);

    /// With an envelope, the call only joins it.
    void Commit(const Ptr<Protocol::JsonRequest>& envelope = {});
    void Commit(RequestPriority priority) { Priority(priority).Commit(); }

    /// The "params" of the wire. A negative id is sent as null.
    Json GetRequestParameters(int requestId = -1) const;

    /// The results of finds are cached under their query ids while `UseCache` is on.
    static inline std::atomic<bool> UseCache = false;
    std::string GetQueryId() const;
    DataModelRequest& Invalidate();
    static void Purge();
    /// Call at quit: ids start again, and the calls under way are never answered.
    static void ResetCache();

    /// An envelope that calls may share; it leaves when it is full or old. Main thread only.
    static inline bool EnableHitchHikersRequests = false;
    static inline Ptr<Protocol::JsonRequest> HitchHikerJsonRequest;
    static void SendHitchHikersRequests();

    /// 32 upper-case hexadecimal digits.
    static std::string Md5Hash(std::string_view text);
    static Signal<const std::string&>& LogMessage();

private:
    struct Call;

    bool IsFind() const { return _actionName.starts_with("find"); }
    void Reset();
    bool AnswerFromCache();
    void Send(const Ptr<Protocol::JsonRequest>& envelope);
    void QueueOffline() const;
    Routine WatchForTimeOut(Ptr<Call> call);
    void RequestHandler(Call& call, const Protocol::JsonResponse& node);
    void HandleError(Call& call, std::vector<Error> failures);
    void HandleJsonResponse(Call& call, const Protocol::JsonResponse& node);
    void HandleDataMatrix(Call& call, const Protocol::JsonResponse& node);

    Ptr<const ModelDeclaration> _model;
    std::string _actionName;
    Json _parameters;
    Json _select;
    OptionalText _order;
    int _page = 1;
    int _limit = 0;
    int _total = 0;
    Value _bind;
    RequestPriority _priority = RequestPriority::Default;
    JsonResponseHandler _jsonResponseHandler;
    DataMatrixHandler _dataMatrixHandler;
    bool _isPersistent = false;
    std::function<void(const std::string&)> _persistentTokenHandler;
};

}
