#pragma once

#include "runtime/threading/ReadWriteLock.h"

/// Each runs the work under one mode of the lock and gives its result.
namespace VantorExtensions::ReadWriteLockSlimExtensions {

auto PerformUsingReadLock(ReadWriteLock& lock, auto work)
{
    const ReadWriteLock::Scope scope(lock, ReadWriteLock::Mode::Read);
    return work();
}

auto PerformUsingUpgradeableReadLock(ReadWriteLock& lock, auto work)
{
    const ReadWriteLock::Scope scope(lock, ReadWriteLock::Mode::UpgradeableRead);
    return work();
}

auto PerformUsingWriteLock(ReadWriteLock& lock, auto work)
{
    const ReadWriteLock::Scope scope(lock, ReadWriteLock::Mode::Write);
    return work();
}

}
