/*
 * Holds one filter kind, which has to be given at construction.
 */
#pragma once

// TODO: not built yet

#include "runtime/Object.h"

class FilterParm : public Object {
public:
    enum class FilterTypeEnum { NONE, DRESS_UP, ORDER, DECO };

    explicit FilterParm(FilterTypeEnum type) : FilterType(type) {}

    FilterTypeEnum FilterType;
};
