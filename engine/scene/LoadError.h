#pragma once

#include <string>

namespace engine {

/// Where and why a scene, prefab or build-list file was refused. Text() gives the
/// one log line: `<file>: <object path>: <Type>.<field>: <reason>`, leaving out the
/// parts that do not apply (a member of an object has no type: `<member>: <reason>`).
struct LoadError {
    std::string file;
    /// Object names from the file's root, '/' separated.
    std::string object;
    /// Behaviour type of the field, if the fault is in a component.
    std::string component;
    /// Field of the component, or member of the object or file.
    std::string field;
    std::string reason;
    /// The prefab instances that led into this file (outermost first).
    std::string via;

    std::string Text() const;
};

}  // namespace engine
