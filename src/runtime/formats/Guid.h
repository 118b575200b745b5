#pragma once

#include <string>

/// A fresh identifier such as "0f8fad5b-d9cb-469f-a165-70867728950e", unique whatever the seed of Random.
std::string NewGuid();
