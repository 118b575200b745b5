#pragma once

#include "devtools/testers/DevTester.h"
#include "runtime/reflection/ClassInfo.h"

/// Stands in for the editor's inspector, for a run with nobody at the keys: it flips the toggles and reads the fields
/// of the other components on its object, by their described names. Its `Run` commands:
///
/// | command | does |
/// |---|---|
/// | `NAME` | sets the bool field to true, as a flip of the toggle does |
/// | `set NAME=VALUE` | writes the field |
/// | `until NAME=VALUE [SECONDS]` | waits, 30 s at most, until the field reads so; a fault when it never does |
/// | `expect NAME=VALUE` | a finding when the field reads so, a fault when it does not |
/// | `print NAME` | a finding of what the field reads |
/// | `call NAME` | runs the described method |
///
/// NAME is a field of the component named in `Target`, or `Class.Field` of another component on the object.
class InspectorScript : public DevTester {
public:
    InspectorScript() : DevTester("InspectorScript") {}

    std::string Target;

protected:
    std::optional<Routine> RoutineOf(const std::string& command) override;
    bool RunCommand(const std::string& command) override;

private:
    struct Place {
        Component* Owner = nullptr;
        const MemberInfo* Member = nullptr;
    };
    Place Find(const std::string& name) const;
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& value) const;
    void Call(const std::string& name) const;
    static Routine Until(Handle<InspectorScript> self, std::string name, std::string value, float seconds);
};
