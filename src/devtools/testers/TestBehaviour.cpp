/*
 * Downloads numbered bundles one after the other, each with a single range request over a raw
 * socket on a thread of its own. OnFrame steps the run: it starts the next client once the last
 * has ended and stops one that has gone silent. StopClient is where a client's thread is joined
 * and its byte count reported, whichever way the exchange ended. BufferQueue, at the end, is a
 * separate ring of bytes under its own lock.
 */
#include "devtools/testers/TestBehaviour.h"

#include "devtools/gui/DevGui.h"
#include "engine/Application.h"
#include "engine/RealTimeHold.h"
#include "runtime/Log.h"
#include "runtime/formats/Uri.h"
#include "runtime/reflection/Describe.h"
#include "runtime/sockets/TcpSocket.h"
#include "runtime/text/Strings.h"

#include <imgui.h>

using SteadyTime = std::chrono::steady_clock::time_point;

// One download, owned jointly by the component and its thread. The address is filled in before the
// thread starts and only read after that; progress comes back through the atomics, and Mutex
// guards the Socket pointer, which both threads use.
struct TestBehaviour::Client {
    std::string Host;
    int Port = 80;
    std::string PathAndQuery;
    std::vector<std::pair<std::string, std::string>> Headers;

    std::atomic<bool> started = false;
    std::atomic<bool> waiting = false;
    std::atomic<bool> ended = false;
    std::atomic<std::int64_t> Received = 0;
    // Starts at the time of creation, so the silence check has a time to measure from before the
    // first bytes arrive.
    std::atomic<SteadyTime> LastReceiveTime{std::chrono::steady_clock::now()};
    std::mutex Mutex;
    Ptr<TcpSocket> Socket;

    /// Replaces earlier values of the trimmed, lower-case name.
    void SetHeader(std::string name, std::string value)
    {
        // Names are brought to one form first, so "Host" and " host " are the same header and the
        // later value wins.
        name = Strings::ToLower(Strings::Trim(name));
        std::erase_if(Headers, [&](const auto& header) { return header.first == name; });
        Headers.emplace_back(std::move(name), std::move(value));
    }

    std::string RequestText()
    {
        Headers.clear();
        SetHeader("Host", Host);
        // Both ends of a byte range are included, so this asks for RangeEnd + 1 bytes.
        SetHeader("Range", fmt::format("bytes=0-{}", RangeEnd));
        std::string text = "GET " + PathAndQuery + " HTTP/1.1\r\n";
        for (const auto& [name, value] : Headers)
            text += name + ":" + value + "\r\n";
        // The blank line ends the headers; without it the server would go on waiting for more.
        return text + "\r\n";
    }

    // Called from outside the client's thread to break off a connect or read in progress. Before
    // the socket exists there is nothing to close.
    void Close()
    {
        std::lock_guard lock(Mutex);
        if (Socket)
            Socket->Close();
    }

    /// One whole exchange, on the client's thread. The answer is only counted.
    void StartClient()
    {
        const RealTimeHold hold;
        try {
            auto socket = New<TcpSocket>(TcpOptions{.ReceiveTimeout = std::chrono::milliseconds(0)});
            {
                // Published before the connect, so that Close can reach a socket that is still
                // connecting.
                std::lock_guard lock(Mutex);
                Socket = socket;
            }
            socket->Connect(TcpSocket::Resolve(Host).front(), Port);
            Log::Error("Socket connected to {{{}}}", socket->RemoteEndPoint());
            Log::Error("Client connected!!!");
            Log::Error("About to query:{}", PathAndQuery);
            const std::string request = RequestText();
            Log::Error("{}", request);
            Log::Error("Sending data!!!");
            socket->Write(ToBytes(request));
            Log::Error("Sent {{{}}} bytes to server.", request.size());
            Log::Error("Sent done!!!");
            Log::Error("Waiting to receive!!");
            // From here on OnFrame may stop the client for silence; the time spent sending the
            // request cannot trigger it.
            waiting = true;
            Bytes buffer(32768);
            for (;;) {
                const std::size_t count = socket->Read(buffer);
                // A read of zero bytes means that the other side has closed the connection.
                if (count < 1) {
                    Log::Error("Something screwed up?!?!");
                    break;
                }
                LastReceiveTime = std::chrono::steady_clock::now();
                Received += static_cast<std::int64_t>(count);
                // Readable with nothing available is how a closed connection shows. A mere pause
                // in the data is not readable, so the loop goes back to the blocking read.
                if (socket->WaitUntilReadable(std::chrono::microseconds(1)) && socket->Available() == 0) {
                    Log::Error("No more!!!");
                    Log::Error("Received:{}", Received.load());
                    break;
                }
            }
            Log::Error("Receive Done!!!");
            socket->Close();
        } catch (const std::exception& error) {
            // A connection closed by the watchdog or the quit step ends here too.
            Log::Info("{}", FullText(error));
        }
        // Set last, and after a failure as well, since OnFrame and OnDestroy wait for it.
        ended = true;
    }
};

TestBehaviour::TestBehaviour() : DevTester("TestBehaviour") {}

TestBehaviour::~TestBehaviour()
{
    StopClient();
}

void TestBehaviour::DrawProgress() const
{
    // A box of its own on every pass, whether or not the developer windows show.
    ImGui::SetNextWindowPos({ProgressBox.X, ProgressBox.Y}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({ProgressBox.Width, ProgressBox.Height}, ImGuiCond_Always);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("###TestBehaviourProgress", nullptr, flags))
        ImGui::TextUnformatted(ProgressText().c_str());
    ImGui::End();
}

std::string TestBehaviour::SetPath(int set) const
{
    // Set 3 gives the folder followed by "set.3_4x.bun".
    return Folder + "set." + std::to_string(set) + "_4x.bun";
}

std::string TestBehaviour::ProgressText() const
{
    // Live while a client exists; between clients it shows the total of the one before.
    return fmt::format("{}:{}", startbun, _client ? _client->Received.load() : _lastReceived);
}

void TestBehaviour::OnEnable()
{
    _pass = std::make_unique<DevGui::Pass>([this] { DrawProgress(); }, 5);
}

void TestBehaviour::OnDisable()
{
    // The pass calls back through a bare pointer to this component, so it must not outlast the
    // enabled state.
    _pass.reset();
}

void TestBehaviour::OnFrame()
{
    // startbun is the set in progress, not the next one, so at LastSet the final download has
    // already started and only its end is awaited.
    if (startbun >= LastSet) {
        if (_client && _client->ended && !_reported) {
            StopClient();
            ReportFindings();
            _reported = true;
        }
        return;
    }
    if (!_client || _client->ended) {
        StartNext();
        return;
    }
    // Stopping drops the client, so the next frame moves on to the following set.
    if (_client->waiting && std::chrono::steady_clock::now() - _client->LastReceiveTime.load() > Silence) {
        Log::Error("Should die!!!");
        StopClient();
    }
}

void TestBehaviour::StartNext()
{
    // Has to come before the number goes up, because the finding on the ended client names its set
    // by startbun.
    StopClient();
    ++startbun;
    Log::Error("Doing:{}", startbun);
    const std::string& backend = Application::Settings().BackendUrl;
    if (backend.empty())
        throw StateError("The range test needs a back end (--backend)");
    const Uri uri(backend + SetPath(startbun));
    _client = std::make_shared<Client>();
    _client->Host = uri.Host();
    _client->Port = uri.Port();
    _client->PathAndQuery = uri.PathAndQuery();
    _client->started = true;
    ClientStarted = true;
    // The thread holds its own reference, so the client lives for as long as the exchange runs.
    ClientSendReceiveThread = std::thread([client = _client] { client->StartClient(); });
}

/// Counts the exchange that has ended, or stops it.
void TestBehaviour::StopClient()
{
    if (!_client)
        return;
    // Closed before the join, which would otherwise wait for as long as the thread sat in a read.
    _client->Close();
    if (ClientSendReceiveThread.joinable())
        ClientSendReceiveThread.join();
    // Read after the join, when the count can no longer change.
    const std::int64_t received = _client->Received;
    _lastReceived = received;
    // The status line and headers come on top of the body, which the range keeps to RangeEnd + 1 bytes.
    const bool inRange = received > 0 && received <= RangeEnd + 1 + 4096;
    Found(fmt::format("{}: {} bytes", SetPath(startbun), received), !inRange);
    _client.reset();
}

void TestBehaviour::OnDestroy()
{
    // A joinable thread implies a client: StartNext makes the two together, and StopClient ends
    // both.
    if (ClientSendReceiveThread.joinable()) {
        Log::Error("Kill threads!!!");
        // The last answer usually ends within the server's keep-alive; a run that quits on it still counts it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!_client->ended && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        StopClient();
    }
    // Reports a run that was cut short, unless OnFrame has already reported it or no set was
    // begun.
    if (!_reported && startbun > 0) {
        ReportFindings();
        _reported = true;
    }
}

namespace {

// Compares by subtraction, since offset + length could wrap around. With 10 available and offset
// 8, a length of 3 exceeds the remaining 2 and throws.
void RequireInside(size_t available, size_t offset, size_t length)
{
    if (offset > available || length > available - offset)
        throw ArgumentError("array index out of bounds. offset + length extends beyond the length of the array.");
}

}

// A negative size makes an empty queue. Bytes are read at _head and written at _tail; when the two
// are equal, _count tells a full ring from an empty one.
TestBehaviour::BufferQueue::BufferQueue(int size)
    : _buff(static_cast<size_t>(std::max(size, 0))), _size(std::max(size, 0))
{
}

int TestBehaviour::BufferQueue::Count() const
{
    const std::lock_guard lock(_mutex);
    return _count;
}

void TestBehaviour::BufferQueue::Append(ByteSpan bytes, size_t offset, size_t length)
{
    RequireInside(bytes.size(), offset, length);
    const std::lock_guard lock(_mutex);
    // Checked before the first byte is written, so an append goes in whole or not at all. It also
    // lets only a length of 0 through for a queue of size 0, which keeps the modulo below from
    // dividing by zero.
    if (length > static_cast<size_t>(_size - _count))
        throw OverflowError("Buffer overflow error.");
    for (size_t index = 0; index < length; ++index) {
        _buff[static_cast<size_t>(_tail)] = bytes[offset + index];
        // In a ring of 8, the position after 7 is 0.
        _tail = (_tail + 1) % _size;
    }
    _count += static_cast<int>(length);
}

// Copies the oldest bytes without consuming them. The caller must already hold _mutex, which this
// does not take because a std::mutex cannot be locked twice by one thread.
int TestBehaviour::BufferQueue::CopyOut(std::span<uint8_t> bytes, size_t offset, size_t length) const
{
    RequireInside(bytes.size(), offset, length);
    // Asking for more than is queued is no error: the copy is shortened and its length returned.
    const int copied = static_cast<int>(std::min(length, static_cast<size_t>(_count)));
    for (int index = 0; index < copied; ++index)
        bytes[offset + static_cast<size_t>(index)] = _buff[static_cast<size_t>((_head + index) % _size)];
    return copied;
}

int TestBehaviour::BufferQueue::Read(std::span<uint8_t> bytes, size_t offset, size_t length)
{
    const std::lock_guard lock(_mutex);
    const int copied = CopyOut(bytes, offset, length);
    // A queue of size 0 has no position to move, and the modulo would divide by zero.
    if (_size > 0)
        _head = (_head + copied) % _size;
    _count -= copied;
    return copied;
}

std::string TestBehaviour::BufferQueue::Read()
{
    Bytes all(static_cast<size_t>(_size));
    Read(all);
    return {all.begin(), all.end()};
}

int TestBehaviour::BufferQueue::Peek(std::span<uint8_t> bytes, size_t offset, size_t length) const
{
    const std::lock_guard lock(_mutex);
    return CopyOut(bytes, offset, length);
}

std::string TestBehaviour::BufferQueue::Peek() const
{
    Bytes all(static_cast<size_t>(_size));
    Peek(all);
    return {all.begin(), all.end()};
}

void TestBehaviour::BufferQueue::Clear()
{
    const std::lock_guard lock(_mutex);
    // Only the positions are reset; the old bytes stay in the buffer until they are overwritten.
    _head = _tail = _count = 0;
}

DESCRIBE(TestBehaviour)
{
    Base<DevTester>();
    FIELDS(Folder, startbun, ClientStarted);
}
