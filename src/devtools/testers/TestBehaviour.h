#pragma once

#include "devtools/testers/DevTester.h"
#include "engine/math/Rect.h"
#include "runtime/Bytes.h"

#include <memory>
#include <mutex>
#include <span>
#include <thread>

class TcpSocket;

namespace DevGui {
class Pass;
}

/// Fetches the update sets 1 to 16 of the back end one after the other with a ranged GET over a plain TCP socket of its
/// own, counting the bytes that come back, and moves on when the server closes the connection or stays silent for 20
/// seconds. It starts by itself, and reports once the last set is done. A box at the top left, drawn on every pass of
/// the developer interface, shows the number of the present set and the bytes it has brought.
class TestBehaviour : public DevTester {
public:
    TestBehaviour();
    ~TestBehaviour() override;

    /// The folder of the update sets on the back end; set N is its file "set.N_4x.bun".
    std::string Folder = "/qoxa/updates/latest_version/";
    static constexpr int LastSet = 16;
    /// The first byte past the range asked for.
    static constexpr std::int64_t RangeEnd = 1048576;
    static constexpr auto Silence = std::chrono::seconds(20);

    /// Number of the present set, from 1; `LastSet` ends the test.
    int startbun = 0;
    bool ClientStarted = false;

    /// The exchange of one file, shared with its thread.
    struct Client;

    /// Where the box stands and how large it is, in the interface's units.
    static constexpr Rect ProgressBox{10, 10, 500, 90};
    /// "set:bytes", the bytes of the exchange under way, or of the last one once they have all ended.
    std::string ProgressText() const;
    /// The address of set N's file on the back end, after its host.
    std::string SetPath(int set) const;

    /// A ring of bytes that one thread may fill while another empties it. None of the steps above uses it.
    class BufferQueue {
    public:
        explicit BufferQueue(int size);

        int Count() const;
        int Size() const { return _size; }
        /// Throws when the span leaves the bytes, or when the ring has no room for them; then nothing is written.
        void Append(ByteSpan bytes, size_t offset, size_t length);
        void Append(ByteSpan bytes) { Append(bytes, 0, bytes.size()); }
        /// Up to `length` of the bytes stored, oldest first; gives how many.
        int Read(std::span<uint8_t> bytes, size_t offset, size_t length);
        int Read(std::span<uint8_t> bytes) { return Read(bytes, 0, bytes.size()); }
        /// All that is stored, as text of `Size` characters with zeros after it.
        std::string Read();
        /// As Read, leaving the bytes stored.
        int Peek(std::span<uint8_t> bytes, size_t offset, size_t length) const;
        int Peek(std::span<uint8_t> bytes) const { return Peek(bytes, 0, bytes.size()); }
        std::string Peek() const;
        void Clear();

    private:
        int CopyOut(std::span<uint8_t> bytes, size_t offset, size_t length) const;

        mutable std::mutex _mutex;
        Bytes _buff;
        int _size;
        int _head = 0;
        int _tail = 0;
        int _count = 0;
    };

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void StartNext();
    void StopClient();
    void DrawProgress() const;

    std::shared_ptr<Client> _client;
    std::int64_t _lastReceived = 0;
    std::thread ClientSendReceiveThread;
    bool _reported = false;
    std::unique_ptr<DevGui::Pass> _pass;
};
