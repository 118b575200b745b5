#pragma once

#include "engine/scene/Component.h"
#include "runtime/OrderedMap.h"
#include "runtime/formats/Json.h"
#include "runtime/time/DateTime.h"

class WebRequest;

namespace newframework {

enum class NetworkStatus { SUCCESS, FAIL, UNKNOWN };

/// The light framework's own few requests: the time, the contest server and its sign-in. The first scene holds one;
/// a second destroys its own object. Callbacks run on the main thread, and not for an answer that the game's
/// pre-check rejects, except that of the time query.
class NetworkManager : public Component {
public:
    using Status = NetworkStatus;
    using Arguments = OrderedMap<std::string, std::string>;
    using TextCallback = std::function<void(NetworkStatus, const std::string&)>;
    /// Tells whether an ended request may be processed.
    using NetworkHandler = std::function<bool(const std::string& tag, WebRequest& request)>;

    static Handle<NetworkManager> Instance();

    void SetNetworkHandler(NetworkHandler handler) { _networkHandler = std::move(handler); }

    /// The time is in UTC.
    void AskFromTime(std::function<void(NetworkStatus, DateTime)> callback);

    /// One call of a back end's data model. Calls back on success only.
    void DataModelRequest(const std::string& dataModel, const std::string& function, std::vector<std::string> arguments,
                          std::function<void(WebRequest&)> callback);
    void DataModelRequest(const std::string& dataModel, const std::string& function,
                          std::function<void(WebRequest&)> callback)
    {
        DataModelRequest(dataModel, function, {}, std::move(callback));
    }

    /// A call to the contest server, which aborts an unfinished one with the same function and key.
    void GetResponse(const std::string& function, const std::string& key, const std::optional<Arguments>& additionArgs,
                     TextCallback callback);
    void GetResponseOld(const std::string& function, TextCallback callback);

    /// Calls back on success only.
    Routine PostRequest(std::string tag, std::string url, std::string json, TextCallback callback);

    /// Signs in; later calls carry the token.
    void GetToken(TextCallback callback);

    Arguments AddDefaultArgs(Arguments args = {}) const;

private:
    void OnCreate() override;
    bool MayProcess(const std::string& tag, WebRequest& request) const;
    void SendForText(const std::string& tag, const Ptr<WebRequest>& request, TextCallback callback);
    using Running = OrderedMap<std::string, WeakPtr<WebRequest>>;
    /// Aborts the unfinished request under the tag, if any.
    static void AbortEarlier(Running& running, const std::string& tag);

    NetworkHandler _networkHandler;
    std::string _token;
    /// The latest call to the contest server by tag, and apart from them the latest JSON post by tag: a newer one
    /// aborts only an older one of its own kind.
    Running _currentRequests;
    Running _currentPosts;
};

}
