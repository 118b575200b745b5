/*
 * Carries an application's two version texts and its bundle version code, beside a fixed folder
 * name.
 */
#pragma once

// TODO: not built yet

#include "runtime/Object.h"

#include <string>

namespace Vessa {

class ApplicationDetails : public Object {
public:
    std::string ApplicationVersion;
    std::string BuildVersion;
    int BundleVersionCode = 1;

    std::string FolderName() const { return "Qoxa"; }
};

}
