#pragma once

// TODO: not built yet

#include "runtime/MainThread.h"
#include "runtime/time/DateTime.h"
#include "ui/framework/viewmodels/LoadingStatus.h"

class DynamoDBService {
public:
    static void GetServerTime(std::function<void(LoadingStatus, DateTime)> callBack)
    {
        MainThread::Post([callBack] { callBack(LoadingStatus::FAIL, DateTime::MinValue()); });
    }
};
