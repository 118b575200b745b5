/*
 * Sends web requests for a component of which one instance stays registered. A request gets its
 * completion handler first and is then sent; the handlers ask MayProcess whether the answer counts
 * before they report it. GetResponse and PostRequest also record their requests by tag, so that a
 * repeated call aborts its unfinished predecessor. GetToken stores the token that AddDefaultArgs
 * and PostRequest put into later headers.
 */
#include "net/NetworkManager.h"

#include "engine/scene/SceneObject.h"
#include "engine/web/WebRequest.h"
#include "foundation/io/ProjectPath.h"
#include "net/DomainModel.h"
#include "net/ServerSettings.h"
#include "net/WWWForm_Replacement.h"
#include "runtime/Log.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/reflection/Describe.h"

using Vessa::Net::ServerSettings;

namespace newframework {
namespace {
constexpr TimeSpan CallTimeout{0, 0, 10};

Handle<NetworkManager> instance;

Json TableOf(const NetworkManager::Arguments& arguments)
{
    Json table = Json::Table();
    for (const auto& [name, value] : arguments)
        table.Set(name, value);
    return table;
}

bool IsAborted(const WebRequest& request)
{
    return request.GetState() == WebRequest::State::Aborted;
}
}

Handle<NetworkManager> NetworkManager::Instance()
{
    return instance;
}

void NetworkManager::OnCreate()
{
    if (instance)
        Destroy(GetObject());
    else
        instance = this;
}

// The abort test comes second, so a request that the handler itself aborts is not processed
// either. Without a handler, every request passes that was not aborted.
bool NetworkManager::MayProcess(const std::string& tag, WebRequest& request) const
{
    return (!_networkHandler || _networkHandler(tag, request)) && !IsAborted(request);
}

void NetworkManager::AskFromTime(std::function<void(NetworkStatus, DateTime)> callback)
{
    auto request = WebRequest::Get(ServerSettings::Current().TimeUrl);
    request->Completed.Add(this, [this, callback = std::move(callback)](WebRequest& ended) {
        // A rejected or failed request leaves the date empty and so ends in FAIL with MinValue.
        // MayProcess is false for both a rejection and an abort, hence the separate abort test
        // below, which keeps an aborted query silent.
        const std::string date =
            MayProcess("AskFromTime", ended) && ended.Succeeded() ? ended.ResponseHeader("date") : "";
        if (const auto time = DateTime::TryParse(date)) {
            Log::Info("Server Time: {}", date);
            callback(Status::SUCCESS, *time);
        } else if (!IsAborted(ended)) {
            callback(Status::FAIL, DateTime::MinValue());
        }
    });
    request->Send();
}

void NetworkManager::DataModelRequest(const std::string& dataModel, const std::string& function,
                                      std::vector<std::string> arguments, std::function<void(WebRequest&)> callback)
{
    Vessa::Net::WWWForm_Replacement form;
    form.AddField(
        "{}", TypedJson::Serialize(std::vector{newframework::DomainModel(dataModel, function, std::move(arguments))}));

    auto request = WebRequest::Post("http://" + ServerSettings::Current().TestHost + "/ACP/request-vantor.php",
                                    form.Data(), form.ContentType());
    // The callback is called without a test for emptiness, so the caller must pass a real one. A
    // failure is only logged.
    request->Completed.Add(this, [this, function, callback = std::move(callback)](WebRequest& ended) {
        if (!MayProcess(function, ended))
            return;
        if (ended.Succeeded())
            callback(ended);
        else
            Log::Info("error: {}", ended.StatusCode());
    });
    request->Send();
}

NetworkManager::Arguments NetworkManager::AddDefaultArgs(Arguments args) const
{
    // These assignments replace entries of the same name in args. GetResponse adds its own
    // arguments afterwards, so there the caller wins: a "locale" of "de" replaces "en", while the
    // same entry passed in here would become "en".
    args["Accept"] = "application/json; charset=UTF-8";
    args["Authorization"] = _token;
    args["Content-Type"] = "applcation/json; charset=UTF-8";
    args["locale"] = "en";
    return args;
}

void NetworkManager::GetResponse(const std::string& function, const std::string& key,
                                 const std::optional<Arguments>& additionArgs, TextCallback callback)
{
    // Function "signup" with key "7" gives "signup_7", so calls that differ in the key run side by
    // side.
    const std::string tag = fmt::format("{0}_{1}", function, key);
    AbortEarlier(_currentRequests, tag);
    const std::string url = ProjectPath::CONTEST_SERVER_PATH + function;
    const bool isPost = function == "actionSubmitContest" || function == "actionSubmitProfilePicture";
    // The two submit functions send their arguments as a JSON body. Without arguments they go on
    // below as a POST with headers alone, and for every other function the arguments become
    // request headers of a GET.
    if (isPost && additionArgs) {
        StartRoutine(PostRequest(tag, url, TableOf(*additionArgs).Serialize(), std::move(callback)));
        return;
    }

    auto request = New<WebRequest>(url, isPost ? "POST" : "GET");
    request->RequestHeaders = AddDefaultArgs();
    for (const auto& [name, value] : additionArgs.value_or(Arguments()))
        request->RequestHeaders[name] = value;
    request->ConnectTimeout = request->Timeout = CallTimeout;
    // The map holds a weak pointer, so the entry does not keep a finished request alive.
    _currentRequests[tag] = request;

    Json shownHeaders = TableOf(request->RequestHeaders);
    // The table is a separate copy for the log, so the request itself keeps its token.
    shownHeaders.Remove("Authorization");
    Log::Info("{} {}", shownHeaders.Serialize(), url);
    SendForText(function, request, std::move(callback));
}

// Sets no default headers and records no tag, so a repeated call leaves the earlier one running.
void NetworkManager::GetResponseOld(const std::string& function, TextCallback callback)
{
    SendForText(function, WebRequest::Get(ProjectPath::CONTEST_SERVER_PATH + function), std::move(callback));
}

// The parameters are taken by value because the routine is suspended during the send, when
// references to the caller's variables could dangle.
Routine NetworkManager::PostRequest(std::string tag, std::string url, std::string json, TextCallback callback)
{
    AbortEarlier(_currentPosts, tag);
    const auto request = WebRequest::Post(url, ToBytes(json), "application/json");
    request->RequestHeaders["Authorization"] = _token;
    request->RequestHeaders["locale"] = "en";
    request->Timeout = CallTimeout;
    _currentPosts[tag] = request;
    co_yield request->Send();
    if (!request->Succeeded())
        Log::Info("{}", request->ErrorText());
    else if (callback)
        callback(Status::SUCCESS, request->Text());
}

void NetworkManager::GetToken(TextCallback callback)
{
    const ServerSettings servers = ServerSettings::Current();
    auto request = WebRequest::Get(ProjectPath::CONTEST_SERVER_PATH + "signin");
    request->RequestHeaders = {{"username", servers.SignInUser}, {"password", servers.SignInPassword}};
    SendForText("Token", request,
                Weak(this, [this, callback = std::move(callback)](NetworkStatus status, const std::string& text) {
                    if (!callback)
                        return;
                    if (status != Status::SUCCESS) {
                        callback(status, text);
                    } else if (const Json answer = Json::TryParse(text).value_or(Json()); answer.Contains("token")) {
                        // The token is stored before the callback runs, so a request made from the
                        // callback already carries it.
                        _token = answer["token"].ToString();
                        Log::Info("A token was received");
                        callback(status, _token);
                    }
                }));
}

// The tag only names the request for the pre-check; GetResponse passes the function without the
// key.
void NetworkManager::SendForText(const std::string& tag, const Ptr<WebRequest>& request, TextCallback callback)
{
    request->Completed.Add(this, [this, tag, callback = std::move(callback)](WebRequest& ended) {
        if (MayProcess(tag, ended) && callback)
            ended.Succeeded() ? callback(Status::SUCCESS, ended.Text()) : callback(Status::FAIL, "");
    });
    request->Send();
}

void NetworkManager::AbortEarlier(Running& running, const std::string& tag)
{
    // An unknown tag yields an empty weak pointer, whose Lock gives null, so a first call aborts
    // nothing.
    if (const auto earlier = running.ValueOr(tag).Lock(); earlier && !earlier->IsDone())
        earlier->Abort();
}

}

DESCRIBE(newframework::NetworkManager)
{
    Base<Component>();
}
