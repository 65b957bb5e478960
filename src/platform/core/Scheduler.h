#pragma once
// One scheduler on game time for delayed calls of operations by name and for timed
// sequences. Entries due at the same time run in the order they were posted, and nothing
// posted during a frame runs before the next frame, so a delay of 0 means "next frame".
#include <coroutine>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Handles.h"
#include "platform/core/Sequence.h"
#include "platform/core/Value.h"

namespace quill {

struct MethodInfo;

class Scheduler {
public:
    void PostCall(ComponentId owner, const MethodInfo& method, Value arg, double due, double period,
                  std::uint64_t frame);
    void PostResume(ComponentId owner, Sequence::Handle handle, double due, std::uint64_t frame);
    void CancelCalls(ComponentId owner, std::string_view method = {});
    bool IsInvoking(ComponentId owner, std::string_view method = {}) const;
    // Drops every entry of a destroyed owner, destroying its suspended sequences.
    void DropOwner(ComponentId owner);
    // Runs what is due at `now` in frame `frame`.
    void Run(double now, std::uint64_t frame);
    void Clear();
    std::size_t PendingCount() const { return entries_.size(); }
    ~Scheduler();

    // Starts a sequence at once: it runs until its first wait.
    static void Start(ComponentId owner, Sequence sequence);

private:
    struct Entry {
        double due = 0;
        std::uint64_t order = 0;
        std::uint64_t minFrame = 0;
        ComponentId owner;
        const MethodInfo* method = nullptr;  // a delayed call, or else a sequence to resume
        Value arg;
        double period = -1;
        Sequence::Handle handle;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> spareBatch_, spareKeep_;
    std::vector<std::pair<ComponentId, std::string>> cancelAllOwner_;
    std::uint64_t nextOrder_ = 1;
    bool running_ = false;
};

}  // namespace quill
