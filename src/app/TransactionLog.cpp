/*
 * Keeps a log's name, header and line limit; logging a line writes nothing.
 */
#include "app/TransactionLog.h"
TransactionLog::TransactionLog(std::string name, std::string header, int maxLine)
    : _name(std::move(name)), _header(std::move(header)), _maxLine(maxLine)
{
}
void TransactionLog::LogToTransactionFile(const std::string&, bool) {}
