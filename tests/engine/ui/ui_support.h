#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "tests/fixtures/HeadlessWorld.h"

namespace ui_test {

/// A behaviour whose operations note what called them, in order.
class Recorder : public engine::Behaviour {
public:
    std::vector<std::string> notes;
    void Note(std::string what) { notes.push_back(std::move(what)); }
    void LeftDown() { notes.push_back("LeftDown"); }
    void LeftUp() { notes.push_back("LeftUp"); }
    void JumpDown() { notes.push_back("JumpDown"); }
    void JumpUp() { notes.push_back("JumpUp"); }
    void Clicked() { notes.push_back("Clicked"); }
    void Level(float v) { notes.push_back("Level " + std::to_string(v)); }
    static void Describe(engine::TypeBuilder& t) {
        t.Operation("Note", &Recorder::Note)
            .Operation("LeftDown", &Recorder::LeftDown)
            .Operation("LeftUp", &Recorder::LeftUp)
            .Operation("JumpDown", &Recorder::JumpDown)
            .Operation("JumpUp", &Recorder::JumpUp)
            .Operation("Clicked", &Recorder::Clicked)
            .Operation("Level", &Recorder::Level);
    }
};

/// A headless world with a recorder and helpers to build a canvas of buttons and
/// to send pointer events and keys through a frame.
class UiWorld : public ::testing::Test {
protected:
    UiWorld() {
        recorderType_ = &World().Types().Register<Recorder>("Recorder");
        recorder_ = &Scene().CreateObject("Recorder").AddBehaviour<Recorder>();
    }

    engine::World& World() { return hw_.World(); }
    engine::Scene& Scene() { return hw_.Scene(); }
    engine::UiSystem& Ui() { return *World().Svc().ui; }
    Recorder& Rec() { return *recorder_; }
    const std::vector<std::string>& Notes() { return recorder_->notes; }

    engine::Canvas& MakeCanvas(const char* name = "Canvas", int sortOrder = 0) {
        engine::GameObject& o = Scene().CreateObject(name);
        engine::Canvas& c = o.AddBehaviour<engine::Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }

    /// An element centred on view pixel `centre` with `size`, as a child of `parent`
    /// (a canvas-centred anchor: reference pixels equal view pixels at 1280×720).
    engine::GameObject& MakeElement(engine::GameObject& parent, const char* name, glm::vec2 centre, glm::vec2 size) {
        engine::GameObject& o = Scene().CreateObject(name, &parent.GetTransform());
        engine::UiRect& r = o.AddBehaviour<engine::UiRect>();
        r.anchoredPosition = {centre.x - 640.0f, 360.0f - centre.y};
        r.sizeDelta = size;
        return o;
    }

    engine::Button& MakeButton(engine::GameObject& parent, const char* name, glm::vec2 centre,
                               glm::vec2 size = {100.0f, 100.0f}) {
        engine::GameObject& o = MakeElement(parent, name, centre, size);
        o.AddBehaviour<engine::UiImage>();
        return o.AddBehaviour<engine::Button>();
    }

    /// Binds `op` of the recorder to `list`, with an optional argument.
    void Bind(engine::CallList& list, const char* op, engine::Json arg = nullptr) {
        const engine::OperationInfo* info = recorderType_->FindOperation(op);
        ASSERT_NE(info, nullptr) << op;
        list.Add(*recorder_, *info, std::move(arg));
    }

    /// Runs one frame in which `events` arrive.
    void Frame(std::vector<engine::PointerEvent> events = {}, std::vector<engine::Key> keys = {},
               std::vector<engine::PadButton> pad = {}) {
        World().Step(testing_support::kFrame, [&](engine::World& w) {
            for (auto k : keys) w.GetInput().KeyDown(k);
            for (auto b : pad) w.GetInput().PadButtonDown(b);
            for (const auto& e : events) w.GetInput().Pointer(e);
        });
        if (keys.empty() && pad.empty()) return;
        // Keys are let go between frames so the next press is a new one.
        World().Step(testing_support::kFrame, [&](engine::World& w) {
            for (auto k : keys) w.GetInput().KeyUp(k);
            for (auto b : pad) w.GetInput().PadButtonUp(b);
        });
    }
    static engine::PointerEvent Down(std::int64_t id, glm::vec2 p) { return {engine::PointerEvent::Kind::Down, id, p}; }
    static engine::PointerEvent Up(std::int64_t id, glm::vec2 p) { return {engine::PointerEvent::Kind::Up, id, p}; }
    static engine::PointerEvent Move(std::int64_t id, glm::vec2 p) { return {engine::PointerEvent::Kind::Move, id, p}; }

    testing_support::HeadlessWorld hw_;
    engine::TypeInfo* recorderType_ = nullptr;
    Recorder* recorder_ = nullptr;
};

}  // namespace ui_test
