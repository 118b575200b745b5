#pragma once

// TODO: not built yet

#include "runtime/Object.h"

enum class TaskThread { Main, Side };

class TaskLoader : public Object {
public:
    TaskThread RunThread = TaskThread::Main;
};
