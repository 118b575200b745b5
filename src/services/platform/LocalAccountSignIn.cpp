#include "services/platform/LocalAccountSignIn.h"

#include "device/Device.h"
#include "device/SignIn.h"
#include "features/settings/AlertView.h"
#include "net/datamodel/DataModel.h"
#include "runtime/Log.h"
#include "runtime/text/Strings.h"
#include "ui/framework/interaction/AlertFactory.h"

using Vessa::Net::Protocol::JsonResponse;

namespace LocalAccountSignIn {
namespace {

class AccountWebService : public Vessa::Net::Datamodel::DataModel {
public:
    AccountWebService() : DataModel(ModelName, "", "actionSignIn:userName,deviceUniqueId") {}
};

using Answer = std::function<void(const SignIn::Result&)>;

void AskServer(const std::string& name, const Answer& answer)
{
    const auto request =
        AccountWebService().Request("actionSignIn", {name, Device::Id()}, [answer](const JsonResponse& reply, auto&) {
            const Json& data = reply.GetJsonData();
            const std::string id = data["id"].ToString();
            if (id.empty())
                return answer({false, "", data.Contains("failure") ? data["failure"].ToString() : "No account"});
            Log::Info("Signed in as {}", data["name"].ToString());
            answer({true, id, "", data["name"].ToString()});
        });
    request->SetTimeOut = true;
    request->ErrorHandler = [answer](const std::vector<Error>& errors) {
        answer({false, "", errors.empty() ? "The server did not answer" : errors.front().Message()});
    };
    request->Commit(Vessa::Net::Datamodel::RequestPriority::High);
}

constexpr auto AskText = "Type your account's name to keep your progress safe.";
constexpr auto EmptyNameText = "An account needs its name: type it to keep your progress safe.";

/// A name left empty is told, and asked for again; only closing the question calls the sign-in off.
void AskNameWith(Answer answer, const char* text)
{
    auto alert = AlertFactory::Create("Keep Your Progress", text, true, "Sign In");
    alert->AlertTextFields.push_back({.Title = "Account name"});
    AlertView::Show(alert, [answer = std::move(answer)](const Ptr<AlertViewModel::Alert>& answered) {
        if (!answered->Confirmed)
            return answer({false, "", std::string(SignIn::CancelledMessage)});
        const std::string name = Strings::Trim(answered->AlertTextFields.front().Text);
        if (name.empty())
            return AskNameWith(answer, EmptyNameText);
        AskServer(name, answer);
    });
}

void AskName(Answer answer)
{
    AskNameWith(std::move(answer), AskText);
}

}

void Ask(std::function<void(const SignIn::Result&)> answer)
{
    AskName(std::move(answer));
}

void Install()
{
    SignIn::SetProvider(SignIn::Service::Facebook, AskName);
}

}
