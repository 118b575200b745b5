#include "net/datamodel/PersistentModelRequest.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/io/StoragePath.h"
#include "net/HttpRequest.h"
#include "net/HttpRequestControl.h"
#include "net/datamodel/DataModelRequest.h"
#include "net/protocol/JsonRequest.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"

namespace Vessa::Net::Datamodel {
namespace {
void TraceError(const std::exception& error)
{
    VessaDebugTrace::TaggedError("PersistentModelRequest", "{0}", FullText(error));
}

class Queue {
public:
    /// Never destroyed, since a stalled worker may outlive `main`.
    static Queue& Instance()
    {
        static auto* queue = new Queue;
        return *queue;
    }

    std::recursive_mutex Mutex;
    bool IsSending = false;

    /// Read from the file on first use, and again when the storage has moved.
    std::vector<PersistentModelRequest>& Entries()
    {
        if (std::string path = IO::StoragePath::Instance()->GetSecureDocumentPath("persistent-model-request.json");
            path != _filePath) {
            _filePath = std::move(path);
            Load();
        }
        return _entries;
    }

    void Save() const
    {
        Json entries = Json::List();
        for (const PersistentModelRequest& entry : _entries)
            entries.Add(Json::Table({{"Priority", entry.Priority}, {"Token", entry.Token}, {"Data", entry.Data}}));
        try {
            File::WriteAllText(_filePath, entries.Serialize());
        } catch (const std::exception& error) {
            TraceError(error);
        }
    }

private:
    void Load()
    {
        _entries.clear();
        try {
            if (!File::Exists(_filePath))
                return;
            // A file that is not JSON is a fault of the file; one that holds anything but a list holds no entry.
            const Json stored = Json::Parse(File::ReadAllText(_filePath));
            if (!stored.IsList())
                return;
            for (const Json& entry : stored.Items())
                if (entry["Data"].IsTable() && entry["Data"].Count() > 0 && !entry["Token"].ToString().empty())
                    _entries.emplace_back(entry["Data"], TryParseInt(entry["Priority"].ToString()).value_or(0),
                                          entry["Token"].ToString());
        } catch (const std::exception& error) {
            TraceError(error);
        }
    }

    std::string _filePath;
    std::vector<PersistentModelRequest> _entries;
};

std::string MakeToken(const Json& data, int priority)
{
    std::string text = fmt::format("__time:{0};__priority:{1};", Clock::Now().ToString(), priority);
    for (const auto& [key, value] : data.Members())
        text += fmt::format("{0}:[{0}, {1}];", key, value.ToString());
    return DataModelRequest::Md5Hash(text);
}
}

PersistentModelRequest::PersistentModelRequest(Json data, int priority, std::string token)
    : Priority(priority), Data(std::move(data)), Token(token.empty() ? MakeToken(Data, priority) : std::move(token))
{
}

void PersistentModelRequest::Add(PersistentModelRequest entry)
{
    Queue& queue = Queue::Instance();
    std::lock_guard lock(queue.Mutex);
    auto& entries = queue.Entries();
    entries.push_back(std::move(entry));
    queue.Save();
    SendNext();
}

void PersistentModelRequest::Remove(const std::string& token)
{
    Queue& queue = Queue::Instance();
    std::lock_guard lock(queue.Mutex);
    auto& entries = queue.Entries();
    if (const auto entry = std::ranges::find(entries, token, &PersistentModelRequest::Token); entry != entries.end()) {
        entries.erase(entry);
        queue.Save();
    }
}

bool PersistentModelRequest::HasToken(const std::string& token)
{
    return std::ranges::count(PersistentModelRequests(), token, &PersistentModelRequest::Token) > 0;
}

std::vector<PersistentModelRequest> PersistentModelRequest::PersistentModelRequests()
{
    std::lock_guard lock(Queue::Instance().Mutex);
    return Queue::Instance().Entries();
}

void PersistentModelRequest::SendNext()
{
    Queue& queue = Queue::Instance();
    std::lock_guard lock(queue.Mutex);
    if (queue.IsSending || !HttpRequest::IsInternetConnectionAvailable() || queue.Entries().empty())
        return;
    queue.IsSending = true;
    const PersistentModelRequest& entry = queue.Entries().front();
    // The envelope outlives the call to its handler, which it makes.
    const auto envelope = New<Protocol::JsonRequest>();
    const auto replayed = [token = entry.Token, sent = envelope.get()](const Protocol::JsonResponse&) {
        std::lock_guard lock(Queue::Instance().Mutex);
        Queue::Instance().IsSending = false;
        // A call that never left the device stays first, for the next time the network is there: dropping it would
        // lose it. One that went out leaves, answered or not, so that the server never gets it twice.
        if (sent->IsUndelivered)
            return;
        Remove(token);
        SendNext();
    };
    HttpRequestControl::Protocol(DataModelRequest::ProtocolName, entry.Data, replayed, {}, entry.Priority, envelope);
    envelope->Send();
}

}
