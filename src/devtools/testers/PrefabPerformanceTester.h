#pragma once

#include "devtools/testers/DevTester.h"

/// Times the cloning of a scene template, so many copies one after the other.
class PrefabPerformanceTester : public DevTester {
public:
    PrefabPerformanceTester() : DevTester("PrefabPerformanceTester") {}

    /// The template's path; nothing is cloned without one.
    std::string PrefabForTest;
    int Count = 0;

    void InstantiateTestPrefab();
    /// The copies made so far, which stay in the scene.
    int Copies() const { return _copies; }

private:
    int _copies = 0;
};
