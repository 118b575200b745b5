// Precompiled for tests, after the standard headers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
