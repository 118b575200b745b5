#include "engine/web/Transfer.h"

#include "engine/BackendAddress.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/Uri.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"

#include <curl/curl.h>

namespace {

using Answer = WebRequest::Answer;
using State = WebRequest::State;
using Session = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

constexpr std::string_view FileScheme = "file://";

/// What an exchange gathers, and the most that it takes.
struct Intake {
    Answer Reply;
    Transfer& Running;
    int64_t MaxBodySize;
    bool IsOverLimit = false;
    /// The head's lines and bytes so far, those of interim replies included, whether the last head begun ended, and
    /// whether they went past what a head may hold.
    int HeadLines = 0;
    size_t HeadBytes = 0;
    bool HasHeadEnded = false;
    bool IsHeadTooLong = false;
};

/// As the game's own client: a reply's head holds at most 1000 lines and 256 KB.
constexpr int MostHeadLines = 1000;
constexpr size_t MostHeadBytes = 256 * 1024;
constexpr std::string_view HeadTooLong = "The reply's headers are too long";

size_t OnData(char* data, size_t, size_t count, void* gathering)
{
    // The unpacked bytes: any other count than the one given ends the exchange.
    auto& intake = *static_cast<Intake*>(gathering);
    auto& received = intake.Reply.Data;
    if (static_cast<int64_t>(count) > intake.MaxBodySize - std::ssize(received)) {
        intake.IsOverLimit = true;
        return 0;
    }
    received.insert(received.end(), data, data + count);
    return count;
}

size_t OnHeader(char* data, size_t, size_t count, void* gathering)
{
    auto& intake = *static_cast<Intake*>(gathering);
    const std::string_view line(data, count);
    // Any other count than the one given ends the exchange.
    if (++intake.HeadLines > MostHeadLines || (intake.HeadBytes += count) > MostHeadBytes) {
        intake.IsHeadTooLong = true;
        return 0;
    }
    // An interim reply, as "100 Continue", has a head of its own: the reply's head begins again after it.
    if (line.starts_with("HTTP/"))
        intake.HasHeadEnded = false;
    else if (line == "\r\n" || line == "\n")
        intake.HasHeadEnded = true;
    if (const size_t colon = line.find(':'); colon != line.npos)
        intake.Reply.ResponseHeaders[Strings::ToLower(line.substr(0, colon))] = Strings::Trim(line.substr(colon + 1));
    return count;
}

int OnProgress(void* gathering, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t)
{
    auto& intake = *static_cast<Intake*>(gathering);
    intake.Running.Expected = expected;
    intake.Running.Received = received;
    // The bytes as they come, which a packed body that unpacks to nothing could send without end.
    if (received > intake.MaxBodySize)
        intake.IsOverLimit = true;
    return intake.Running.IsAborted || intake.IsOverLimit ? 1 : 0;
}

std::string TooLarge(int64_t limit)
{
    return fmt::format("The answer holds more than the {} bytes that this request takes", limit);
}

HeaderList ListOf(const WebRequest::Headers& headers)
{
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : headers) {
        std::string line = name + ": " + value;
        std::erase_if(line, [](char character) { return character == '\r' || character == '\n'; });
        list = curl_slist_append(list, line.c_str());
    }
    return {list, curl_slist_free_all};
}

State EndOf(CURLcode code, CURL* session)
{
    if (code != CURLE_OPERATION_TIMEDOUT)
        return code == CURLE_OK ? State::Finished : State::Error;
    curl_off_t connectedAfter = 0;
    curl_easy_getinfo(session, CURLINFO_CONNECT_TIME_T, &connectedAfter);
    return connectedAfter > 0 ? State::TimedOut : State::ConnectionTimedOut;
}

long Milliseconds(TimeSpan span)
{
    return span.Ticks() / TimeSpan::TicksPerMillisecond;
}

}

Transfer::Transfer(const WebRequest& request)
    : _url(request.Url), _method(request.Method), _headers(request.RequestHeaders), _body(request.Body),
      _connectTimeout(request.ConnectTimeout), _timeout(request.Timeout), _maxBodySize(request.MaxBodySize)
{
}

bool Transfer::IsReachable(const std::string& url)
{
    if (url.starts_with(FileScheme))
        return true;
    const auto address = Uri::TryParse(url);
    const auto backend = Uri::TryParse(LaunchedBackendUrl());
    return address && backend && address->Host() == backend->Host() && address->Port() == backend->Port();
}

Answer Transfer::Run()
{
    IsStarted = true;
    try {
        if (IsAborted)
            return {.End = State::Aborted};
        return _url.starts_with(FileScheme) ? ReadFile() : Exchange();
    } catch (const std::exception& error) {
        return {.Failure = error.what()};
    }
}

Answer Transfer::ReadFile()
{
    // Callers put paths behind the scheme as they are, so a "%" need not be an escape.
    std::string path = _url.substr(FileScheme.size());
    if (!File::Exists(path))
        path = PercentEncoding::Decode(path);
    if (File::Exists(path) && File::Length(path) > _maxBodySize)
        return {.Failure = TooLarge(_maxBodySize)};
    Bytes data = File::ReadAllBytes(path);
    Received = Expected = std::ssize(data);
    return {.End = State::Finished, .StatusCode = 200, .Data = std::move(data)};
}

Answer Transfer::Exchange()
{
    static const CURLcode setUp = curl_global_init(CURL_GLOBAL_DEFAULT);
    const Session session(setUp == CURLE_OK ? curl_easy_init() : nullptr, curl_easy_cleanup);
    if (!session)
        throw SocketError("The HTTP client cannot start");

    Intake intake{.Running = *this, .MaxBodySize = _maxBodySize};
    const HeaderList headers = ListOf(_headers);
    const auto set = [&](CURLoption option, auto value) { curl_easy_setopt(session.get(), option, value); };
    // The address as it was checked, so that two parsers cannot disagree on its host.
    set(CURLOPT_URL, Uri(_url).ToString().c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_PROXY, "");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(_connectTimeout));
    set(CURLOPT_TIMEOUT_MS, Milliseconds(_timeout));
    // Refuses an answer that announces more than it may bring.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_maxBodySize));
    set(CURLOPT_HTTPHEADER, headers.get());
    set(CURLOPT_CUSTOMREQUEST, _method.c_str());
    set(CURLOPT_NOBODY, _method == "HEAD" ? 1L : 0L);
    if (_method == "POST" || !_body.empty()) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_body.size()));
        set(CURLOPT_POSTFIELDS, _body.empty() ? "" : AsText(_body).data());
    }
    set(CURLOPT_WRITEFUNCTION, OnData);
    set(CURLOPT_WRITEDATA, &intake);
    set(CURLOPT_HEADERFUNCTION, OnHeader);
    set(CURLOPT_HEADERDATA, &intake);
    set(CURLOPT_XFERINFOFUNCTION, OnProgress);
    set(CURLOPT_XFERINFODATA, &intake);
    set(CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(session.get());
    Answer& answer = intake.Reply;
    long status = 0;
    curl_easy_getinfo(session.get(), CURLINFO_RESPONSE_CODE, &status);
    answer.StatusCode = static_cast<int>(status);
    if (intake.IsOverLimit || code == CURLE_FILESIZE_EXCEEDED) {
        // Nothing of it is kept: a caller must not take a part for the whole.
        answer.Data = {};
        answer.End = State::Error;
        answer.Failure = TooLarge(_maxBodySize);
        return answer;
    }
    // The client refuses a line of the head longer than it holds as out of memory, before the head has ended.
    if (intake.IsHeadTooLong || (code == CURLE_OUT_OF_MEMORY && !intake.HasHeadEnded)) {
        answer.Data = {};
        answer.End = State::Error;
        answer.Failure = HeadTooLong;
        return answer;
    }
    answer.End = EndOf(code, session.get());
    if (code != CURLE_OK)
        answer.Failure = curl_easy_strerror(code);
    return answer;
}
