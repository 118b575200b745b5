#pragma once

// TODO: not built yet

#include <string>

namespace Vessa::CustomerService {

class CustomerService {
public:
    static bool HasUserPay() { return false; }
    static std::string PollUniqueTag() { return {}; }
};

}
