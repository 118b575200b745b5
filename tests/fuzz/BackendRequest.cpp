#include "backend/DataModel.h"
#include "backend/Server.h"
#include "runtime/io/Directory.h"

#include <string_view>
#include <unistd.h>

// What the back end reads of a request, against a database of its own: the input's first byte picks an action of a
// model, whose arguments are the rest read as JSON (a list, as the protocol sends them, or the one object that the
// store's routes take), and the whole input is also read as a form of the protocol's calls.
namespace {

struct Backend {
    std::string Folder = [] {
        char name[] = "/tmp/fuzz-backend-XXXXXX";
        return std::string(mkdtemp(name));
    }();
    std::string Url = "http://127.0.0.1:1";
    std::vector<std::pair<std::string, std::string>> Actions = LocalBackend::DataModel::AllActions();
    std::unique_ptr<LocalBackend::Store> Database;
    int Runs = 0;

    /// A fresh database now and then, so that what the inputs store does not grow without end.
    LocalBackend::Store& Fresh()
    {
        if (!Database || ++Runs % 5000 == 0) {
            Database.reset();
            for (const char* suffix : {"", "-wal", "-shm"})
                unlink((Folder + "/backend.db" + suffix).c_str());
            Database = std::make_unique<LocalBackend::Store>(Folder + "/backend.db");
            LocalBackend::DataModel::CreateAllTables(*Database);
        }
        return *Database;
    }
};

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Backend backend;
    LocalBackend::Store& database = backend.Fresh();
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (!input.empty()) {
        const auto& [model, action] = backend.Actions[static_cast<std::uint8_t>(input[0]) % backend.Actions.size()];
        const Json sent = Json::TryParse(input.substr(1)).value_or(Json());
        Json listed = Json::List();
        listed.Add(sent);
        const Json& list = listed;
        for (const Json* arguments : {&sent, &list}) {
            try {
                LocalBackend::DataModel::Run(model, action, {*arguments, database, backend.Folder, backend.Url, true});
            } catch (const std::exception&) {
                // A refusal, which the server answers as the protocol's error.
            }
        }
    }
    // The server answers a form as a whole: nothing may escape it.
    LocalBackend::AnswerProtocol(input, database, backend.Folder, backend.Url, true);
    return 0;
}
