#include "foundation/diagnostics/TransactionLog.h"

#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

namespace {

constexpr auto DatePattern = "yy-MM-dd HH:mm:ss";
constexpr int ToleratedExcess = 50;

/// Where a ring that has wrapped has its oldest entry.
std::optional<int> OldestEntry(const std::vector<std::string>& lines)
{
    std::optional<DateTime> oldest;
    std::optional<int> index;
    for (int line = 0; line < std::ssize(lines); ++line) {
        const auto date = DateTime::TryParseExact(lines[line].substr(0, lines[line].find(',')), DatePattern);
        if (!date || (oldest && *date >= *oldest))
            continue;
        if (oldest)
            index = line;
        oldest = date;
    }
    return index;
}

/// In place and without waiting for the disk, since every coin that is earned comes through here.
void Rewrite(const std::string& path, const std::vector<std::string>& lines)
{
    const Bytes text = ToBytes(Strings::Join("\n", lines) + "\n");
    FileStream file(path, FileMode::OpenOrCreate);
    file.Write(text);
    file.SetLength(std::ssize(text));
    file.Close();
}

}

TransactionLog::TransactionLog(std::string name, std::string header, int maxLine)
    : _name(std::move(name)), _header(std::move(header)), _maxLine(maxLine)
{
}

void TransactionLog::SetFolder(const std::string& folder)
{
    std::lock_guard lock(_mutex);
    _path = Path::Join(folder, _name + ".dk");
}

void TransactionLog::Init(const std::string& folder)
{
    SetFolder(folder);
    std::lock_guard lock(_mutex);
    File::AppendAllText(_path, "");
    _lines = File::ReadAllLines(_path);
    if (std::ssize(_lines) >= _maxLine + ToleratedExcess) {
        File::WriteAllText(_path, "");
        _lines.clear();
    }
    const int count = static_cast<int>(_lines.size());
    _nextLogLine = count < _maxLine ? count : OldestEntry(_lines).value_or(1);
    _isOpen = true;
}

void TransactionLog::Close()
{
    std::lock_guard lock(_mutex);
    _isOpen = false;
}

void TransactionLog::LogToTransactionFile(const std::string& message, bool withDate)
{
    try {
        Write(withDate ? Clock::UtcNow().ToString(DatePattern) + "," + message : message);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void TransactionLog::Write(const std::string& entry)
{
    std::lock_guard lock(_mutex);
    if (!_isOpen)
        return;
    std::vector<std::string> lines = _lines;
    if (lines.empty() && !_header.empty())
        lines.push_back(_header);

    size_t next = _lines.empty() ? lines.size() : std::min<size_t>(_nextLogLine, lines.size());
    for (std::string& line : Strings::Split(entry, '\n')) {
        lines.resize(std::max(lines.size(), next + 1));
        lines[next++] = std::move(line);
    }
    Rewrite(_path, lines);

    _lines = std::move(lines);
    const int firstEntryLine = _header.empty() ? 0 : 1;
    _nextLogLine = std::cmp_greater(next, _maxLine) ? firstEntryLine : static_cast<int>(next);
}

std::string TransactionLog::LogFilePath() const
{
    std::lock_guard lock(_mutex);
    return _path;
}

int TransactionLog::NextLogLine() const
{
    std::lock_guard lock(_mutex);
    return _nextLogLine;
}
