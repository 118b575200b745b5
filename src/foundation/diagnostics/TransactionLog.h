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

    /// Creates the file in this folder when it is missing, and finds where the ring goes on. File errors pass.
    void Init(const std::string& folder);
    /// Names the file and leaves it alone.
    void SetFolder(const std::string& folder);
    void Close();

    /// A failure is logged, and the caller goes on.
    void LogToTransactionFile(const std::string& message, bool withDate = true);

    const std::string& LogFileName() const { return _name; }
    std::string LogFilePath() const;
    int NextLogLine() const;

private:
    void Write(const std::string& entry);

    const std::string _name;
    const std::string _header;
    const int _maxLine;
    mutable std::mutex _mutex;
    std::string _path;
    std::vector<std::string> _lines;
    int _nextLogLine = 1;
    bool _isOpen = false;
};
