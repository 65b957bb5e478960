/*
 * Connects a component to the engine and its scheduler. Delayed calls are looked up by name in the
 * component's type, then posted with the component's id and a due time in engine time, so the
 * scheduler holds no pointer to the component itself.
 */
#include "platform/core/Component.h"

#include <fmt/format.h>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/services/Platform.h"

namespace quill {

const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool enabled) {
    // Setting the same state again must not notify the engine, which hears only of real changes.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::Get().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

namespace {
const MethodInfo* Lookup(const Component& c, std::string_view method, const std::source_location& where) {
    const MethodInfo* m = c.type().FindMethod(method);
    if (!m)
        Engine::Get().platform().Log(fmt::format("{}:{}: {} has no operation '{}' to call later", where.file_name(),
                                                 where.line(), c.type().name, method));
    return m;
}
}  // namespace

void Component::Invoke(std::string_view method, double delay, std::source_location where) {
    // Hands on the caller's place; leaving it out would make the default argument name this line
    // in the log.
    InvokeWith(method, Value(), delay, where);
}

void Component::InvokeWith(std::string_view method, Value arg, double delay, std::source_location where) {
    auto& engine = Engine::Get();
    // The -1 stands where InvokeRepeating passes its period, as this call runs once.
    if (const MethodInfo* m = Lookup(*this, method, where))
        engine.scheduler().PostCall(id_, *m, std::move(arg), engine.time() + delay, -1, engine.frameCount());
}

void Component::InvokeRepeating(std::string_view method, double firstDelay, double period, std::source_location where) {
    auto& engine = Engine::Get();
    // At engine time 10 with a first delay of 3, the first call is due at 13.
    if (const MethodInfo* m = Lookup(*this, method, where))
        engine.scheduler().PostCall(id_, *m, Value(), engine.time() + firstDelay, period, engine.frameCount());
}

void Component::CancelInvoke(std::string_view method) { Engine::Get().scheduler().CancelCalls(id_, method); }

bool Component::IsInvoking(std::string_view method) const { return Engine::Get().scheduler().IsInvoking(id_, method); }

void Component::StartSequence(Sequence sequence) { Scheduler::Start(id_, std::move(sequence)); }

}  // namespace quill
