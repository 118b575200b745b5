#pragma once

#include "runtime/Enum.h"

#include <cstdint>
#include <string>

namespace Vessa::WebService {

enum class ProgressState { Idle, Queued, Downloading, Extracting, Moving, Complete, Error };
DESCRIBE_ENUM(ProgressState, Idle, Queued, Downloading, Extracting, Moving, Complete, Error)

enum class BundleErrorType { None, InternetConnection, NotEnoughDiskSpace, Unknown };
DESCRIBE_ENUM(BundleErrorType, None, InternetConnection, NotEnoughDiskSpace, Unknown)

/// How a piece of bundle work stands.
class IStateAndProgress {
public:
    virtual ~IStateAndProgress() = default;

    virtual ProgressState State() const = 0;
    /// From 0 to 1.
    virtual float Progress() = 0;
    virtual BundleErrorType ErrorType() const = 0;
    virtual std::string GetErrorMessage() const = 0;
    /// Bytes.
    virtual int64_t GetDiskSpaceRequired() const = 0;
    virtual bool IsSpaceAvailableEnough() const = 0;
};

/// Type, message, fraction and state, for an error log.
std::string DescribeError(IStateAndProgress& progress);

}
