/*
 * Keeps a ring of text lines in a file. Init finds the line at which the ring goes on, and Write
 * then reads the whole file, replaces lines from there, writes it back and moves the position on.
 * One mutex guards the path, the position and the open flag across threads.
 */
#include "foundation/diagnostics/TransactionLog.h"

#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/io/FileStream.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

namespace {

// OldestEntry reads back the dates that LogToTransactionFile writes, so both must use the same
// pattern.
constexpr auto DatePattern = "yy-MM-dd HH:mm:ss";
// An entry of several lines may run past the limit before the ring wraps. With a limit of 1000,
// Init keeps a file of 1049 lines and starts again at 1050.
constexpr int ToleratedExcess = 50;

/// Where a ring that has wrapped has its oldest entry: the first date earlier than all before it.
std::optional<int> OldestEntry(const std::vector<std::string>& lines)
{
    // The first date only sets the mark, and lines without a date are passed over. Dates 5, 6, 3,
    // 4 give index 2; dates in rising order give nothing.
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
    // Opening does not empty the file, so the rest of a longer old text must be cut off here.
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

std::string TransactionLog::Init(const std::string& folder)
{
    // SetFolder takes the mutex itself, and a std::mutex cannot be locked twice by one thread, so
    // this call comes before the lock.
    SetFolder(folder);
    std::lock_guard lock(_mutex);
    File::AppendAllText(_path, "");
    auto lines = File::ReadAllLines(_path);
    // A lowered limit, or long entries that overran it: the log starts again.
    if (std::ssize(lines) >= _maxLine + ToleratedExcess) {
        File::Delete(_path);
        File::AppendAllText(_path, "");
        lines.clear();
    }
    const auto oldest = OldestEntry(lines);
    const int count = static_cast<int>(lines.size());
    if (count < _maxLine)
        _nextLogLine = count;
    else if (oldest)
        _nextLogLine = *oldest;
    _isOpen = true;
    return oldest ? lines[*oldest] : std::string();
}

void TransactionLog::Close()
{
    std::lock_guard lock(_mutex);
    _isOpen = false;
}

void TransactionLog::LogToTransactionFile(const std::string& message, bool withDate)
{
    try {
        // The stamp is in UTC, so that a change of time zone or to summer time does not make new
        // entries look older than earlier ones.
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
    // A file that has gone is an error, as one that cannot be read: the ring stays where it was.
    std::vector<std::string> lines = File::ReadAllLines(_path);
    const bool wasEmpty = lines.empty();
    if (wasEmpty && !_header.empty())
        lines.push_back(_header);

    // The position is held to the end of the file, so a file that has become shorter gets no gap
    // of empty lines.
    const int entryLine =
        wasEmpty ? static_cast<int>(lines.size()) : std::min(_nextLogLine, static_cast<int>(lines.size()));
    const auto entryLines = Strings::Split(entry, '\n');
    size_t next = entryLine;
    for (const std::string& line : entryLines) {
        lines.resize(std::max(lines.size(), next + 1));
        lines[next++] = line;
    }
    Rewrite(_path, lines);
    // Reached only once the file is written; if that throws, the next entry tries the same line.
    _nextLogLine = NextLineAfter(entryLine, static_cast<int>(entryLines.size()));
}

int TransactionLog::GetNextLogNumberByDate(int currentLine, int msgLine) const
{
    std::lock_guard lock(_mutex);
    return NextLineAfter(currentLine, msgLine);
}

// Takes no lock, because Write calls it with the mutex already held.
int TransactionLog::NextLineAfter(int currentLine, int msgLine) const
{
    const int next = currentLine + msgLine;
    return next > _maxLine ? (_header.empty() ? 0 : 1) : next;
}

int TransactionLog::TotalLines() const
{
    std::lock_guard lock(_mutex);
    return static_cast<int>(File::ReadAllLines(_path).size());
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
