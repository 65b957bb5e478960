#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace quill {
namespace {
// Frame times are sums of doubles: a due time within this margin of the frame's time is reached,
// so that a 0.3 s wait at 60 frames a second takes 18 frames, not 19.
constexpr double kDueSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

void Scheduler::PostCall(ComponentId owner, const MethodInfo& method, Value arg, double due, double period,
                         std::uint64_t frame) {
    Entry e;
    e.due = due;
    e.order = nextOrder_++;
    e.minFrame = frame + 1;
    e.owner = owner;
    e.method = &method;
    e.arg = std::move(arg);
    e.period = period;
    entries_.push_back(std::move(e));
}

void Scheduler::PostResume(ComponentId owner, Sequence::Handle handle, double due, std::uint64_t frame) {
    Entry e;
    e.due = due;
    e.order = nextOrder_++;
    e.minFrame = frame + 1;
    e.owner = owner;
    e.handle = handle;
    entries_.push_back(std::move(e));
}

void Scheduler::CancelCalls(ComponentId owner, std::string_view method) {
    auto match = [&](const Entry& e) {
        return e.owner == owner && e.method && (method.empty() || e.method->name == method);
    };
    std::erase_if(entries_, match);
    // Entries already taken for this frame's batch are cancelled through their order numbers.
    if (running_) cancelAllOwner_.push_back({owner, std::string(method)});
}

bool Scheduler::IsInvoking(ComponentId owner, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.owner == owner && e.method && (method.empty() || e.method->name == method);
    });
}

void Scheduler::DropOwner(ComponentId owner) {
    std::erase_if(entries_, [&](Entry& e) {
        if (e.owner != owner) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
}

void Scheduler::Start(ComponentId owner, Sequence sequence) {
    auto handle = sequence.Release();
    if (!handle) return;
    handle.promise().owner = owner;
    handle.resume();
    // A sequence that finished without waiting is gone; one that waits was handed to the
    // scheduler by its awaiter.
    if (handle.done()) handle.destroy();
}

void Scheduler::Run(double now, std::uint64_t frame) {
    // The two lists reuse the room of the last frame's, so a frame allocates nothing here.
    std::vector<Entry> batch = std::move(spareBatch_);
    std::vector<Entry> keep = std::move(spareKeep_);
    batch.clear();
    keep.clear();
    for (auto& e : entries_) {
        if (e.due <= now + kDueSlack && e.minFrame <= frame)
            batch.push_back(std::move(e));
        else
            keep.push_back(std::move(e));
    }
    entries_.swap(keep);
    keep.clear();
    spareKeep_ = std::move(keep);
    std::sort(batch.begin(), batch.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    running_ = true;
    cancelAllOwner_.clear();
    for (auto& e : batch) {
        Component* owner = HandleTable::Resolve(e.owner);
        bool cancelled = std::any_of(cancelAllOwner_.begin(), cancelAllOwner_.end(), [&](auto& c) {
            return e.method && c.first == e.owner && (c.second.empty() || c.second == e.method->name);
        });
        if (!owner || cancelled) {
            if (e.handle) e.handle.destroy();
            continue;
        }
        if (e.method) {
            e.method->invoke(owner->type().self(*owner), e.arg);
            if (e.period >= 0 && HandleTable::Resolve(e.owner)) {
                // A repeating call cancelled from inside its own call stays cancelled.
                bool stopped = std::any_of(cancelAllOwner_.begin(), cancelAllOwner_.end(), [&](auto& c) {
                    return c.first == e.owner && (c.second.empty() || c.second == e.method->name);
                });
                if (!stopped) PostCall(e.owner, *e.method, e.arg, e.due + std::max(e.period, 1e-6), e.period, frame);
            }
        } else {
            e.handle.resume();
            if (e.handle.done()) e.handle.destroy();
        }
    }
    running_ = false;
    batch.clear();
    spareBatch_ = std::move(batch);
}

void Wait::await_suspend(Sequence::Handle handle) const {
    auto& engine = Engine::Get();
    engine.scheduler().PostResume(handle.promise().owner, handle, engine.time() + seconds, engine.frameCount());
}

void NextFrame::await_suspend(Sequence::Handle handle) const {
    auto& engine = Engine::Get();
    engine.scheduler().PostResume(handle.promise().owner, handle, -1e300, engine.frameCount());
}

}  // namespace quill
