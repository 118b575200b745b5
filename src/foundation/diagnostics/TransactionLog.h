#pragma once

#include <mutex>
#include <string>
#include <vector>

/// A small file of dated, comma-separated entries for customer support. Once it has its most lines, each entry
/// overwrites the oldest. Any thread may write; until `Init`, entries go nowhere.
class TransactionLog {
public:
    static constexpr int DefaultMaxLine = 1000;

    explicit TransactionLog(std::string name, std::string header = {}, int maxLine = DefaultMaxLine);

    /// Creates the file in this folder when it is missing, and finds where the ring goes on. Gives the entry at which
    /// a wrapped ring resumes, its oldest; empty when the ring has not wrapped. File errors pass.
    std::string Init(const std::string& folder);
    /// Names the file and leaves it alone.
    void SetFolder(const std::string& folder);
    void Close();

    /// A failure is logged, and the caller goes on.
    void LogToTransactionFile(const std::string& message, bool withDate = true);

    /// The lines of the file.
    int TotalLines() const;
    /// The line after an entry of `msgLine` lines written at `currentLine`, back at the first entry's line past the
    /// limit.
    int GetNextLogNumberByDate(int currentLine, int msgLine) const;

    const std::string& LogFileName() const { return _name; }
    std::string LogFilePath() const;
    int NextLogLine() const;

private:
    void Write(const std::string& entry);
    int NextLineAfter(int currentLine, int msgLine) const;

    const std::string _name;
    const std::string _header;
    const int _maxLine;
    mutable std::mutex _mutex;
    std::string _path;
    int _nextLogLine = 1;
    bool _isOpen = false;
};
