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
    AccountWebService() : DataModel(ModelName, "", "actionSignIn:userName,deviceUniqueId,passPhrase") {}
};

using Answer = std::function<void(const SignIn::Result&)>;
using Alert = AlertViewModel::Alert;

constexpr auto AskText = "Type your account's name to keep your progress safe.";
constexpr auto EmptyNameText = "An account needs its name: type it to keep your progress safe.";
constexpr auto EmptyPhraseText = "An account needs its pass phrase: type it to sign in.";

void AskNameWith(Answer answer, std::string text);
void AskPhraseWith(Answer answer, std::string name, std::string text);

/// The server's refusal of what the player typed asks for it again, with the server's words; a server that could not
/// be reached ends the sign-in with `SignIn::UnreachableMessage`.
void AskServer(const std::string& name, const std::string& phrase, const Answer& answer)
{
    const auto request = AccountWebService().Request(
        "actionSignIn", {name, Device::Id(), phrase}, [answer, name](const JsonResponse& reply, auto&) {
            const Json& data = reply.GetJsonData();
            const std::string id = data["id"].ToString();
            if (id.empty() && data.Contains("failure")) {
                const std::string words = data["failure"].ToString();
                return data["field"].ToString() == "name" ? AskNameWith(answer, words)
                                                          : AskPhraseWith(answer, name, words);
            }
            if (id.empty())
                return answer({false, "", "No account"});
            Log::Info("Signed in as {}", data["name"].ToString());
            answer({true, id, "", data["name"].ToString()});
        });
    request->SetTimeOut = true;
    // The exchange's own words (its address, its socket's error) are for the log, not for the player.
    request->ErrorHandler = [answer](const std::vector<Error>& errors) {
        for (const Error& error : errors)
            Log::Warning("The account's server did not answer: {}", error.Message());
        answer({false, "", std::string(SignIn::UnreachableMessage)});
    };
    request->Commit(Vessa::Net::Datamodel::RequestPriority::High);
}

/// Shows a question with one text field; only closing it calls the sign-in off.
void AskFor(const Answer& answer, const std::string& text,
            Corvane::Bindwell::Plugins::UserInteraction::AlertTextField field,
            std::function<void(const std::string&)> typed)
{
    auto alert = AlertFactory::Create("Keep Your Progress", text, true, "Sign In");
    alert->AlertTextFields.push_back(std::move(field));
    AlertView::Show(alert, [answer, typed = std::move(typed)](const Ptr<Alert>& answered) {
        if (!answered->Confirmed)
            return answer({false, "", std::string(SignIn::CancelledMessage)});
        typed(answered->AlertTextFields.front().Text);
    });
}

/// A name left empty is told, and asked for again.
void AskNameWith(Answer answer, std::string text)
{
    AskFor(answer, text, {.Title = "Account name"}, [answer](const std::string& typed) {
        const std::string name(Strings::Trim(typed));
        if (name.empty())
            return AskNameWith(answer, EmptyNameText);
        AskPhraseWith(
            answer, name,
            fmt::format("Type the pass phrase of {}. A new account keeps the one that you choose now.", name));
    });
}

/// The pass phrase proves the account: the one chosen at its first sign-in, asked on every other device.
void AskPhraseWith(Answer answer, std::string name, std::string text)
{
    AskFor(
        answer, text,
        {.Title = "Pass phrase", .Style = Corvane::Bindwell::Plugins::UserInteraction::AlertTextFieldStyle::Password},
        [answer, name](const std::string& phrase) {
            if (phrase.empty())
                return AskPhraseWith(answer, name, EmptyPhraseText);
            AskServer(name, phrase, answer);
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
