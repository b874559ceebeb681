#pragma once

// project.json's fuzz entry: arbitrary bytes read as the project settings (gravity,
// layer names, the collision matrix) into a fresh physics world, and as its input
// section (controls, kept inputs, named buttons). A refused file changes nothing: the
// world keeps its gravity, the controls and buttons stay empty. Shared by the
// libFuzzer target and the corpus replay in the test suite.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Services.h"
#include "engine/input/ControlSet.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/JsonFile.h"

namespace game::fuzz {

inline constexpr const char* kFuzzedProjectFile = "fuzz/project.json";

inline int ProjectFileInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::JsonFile::Result file = engine::JsonFile::Parse(text, kFuzzedProjectFile);
    if (!file.Ok()) return 0;
    engine::Services services;
    engine::PhysicsWorld physics(services);
    const glm::vec2 before = physics.Gravity();
    const std::string error = physics.Configure(*file.json);
    if (!error.empty() && physics.Gravity() != before) __builtin_trap();
    if (!file.json->is_object() || !file.json->contains("input")) return 0;
    const nlohmann::json& input = (*file.json)["input"];
    engine::ControlSet controls;
    if (!engine::ControlSet::Read(input, controls).empty() && controls.Count() != 0) __builtin_trap();
    if (!input.is_object() || !input.contains("buttons")) return 0;
    std::vector<engine::NamedButton> buttons;
    if (!engine::Input::ReadButtons(input["buttons"], buttons).empty() && !buttons.empty()) __builtin_trap();
    return 0;
}

}  // namespace game::fuzz
