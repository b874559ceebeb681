/*
 * Passes a behaviour's requests on to its scene: liveness changes go to RefreshLiveness, and timed
 * work goes to the scene's Sequences with this behaviour as owner. Apart from SetEnabled, these
 * calls need BindObject to have run first.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Behaviour::~Behaviour() = default;

Services& Behaviour::Svc() const { return object_->GetScene().Svc(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the behaviour is bound there is no scene to tell, so only the flag is stored.
    if (object_) GetScene().RefreshLiveness(*this);
}

SequenceId Behaviour::StartSequence(Sequence sequence, std::string name) {
    return GetScene().Sequences().Start(this, LifeToken(), std::move(name), std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) { GetScene().Sequences().Stop(id); }
void Behaviour::StopSequences(std::string_view name) { GetScene().Sequences().StopNamed(this, name); }
void Behaviour::StopAllSequences() { GetScene().Sequences().StopAllSequences(this); }
bool Behaviour::IsSequenceRunning(SequenceId id) const { return GetScene().Sequences().IsRunning(id); }

SequenceId Behaviour::Schedule(double delaySeconds, std::function<void()> call, std::string name) {
    return GetScene().Sequences().Schedule(this, LifeToken(), std::move(name), delaySeconds, std::move(call));
}

SequenceId Behaviour::Invoke(const std::string& operation, double delaySeconds) {
    // An unregistered type has no type_, so each Invoke on it logs the error and returns a default
    // id.
    const OperationInfo* op = type_ ? type_->FindOperation(operation) : nullptr;
    if (!op) {
        if (Svc().log) Svc().log->Error("Invoke: no operation \"" + operation + "\" on " + Object().Name());
        return {};
    }
    // The operation's name doubles as the sequence name, which is what CancelInvoke looks for.
    return Schedule(delaySeconds, [this, op] { op->Call(*this, nullptr); }, operation);
}

void Behaviour::CancelInvoke(std::string_view operation) { GetScene().Sequences().CancelScheduled(this, operation); }

}  // namespace engine
