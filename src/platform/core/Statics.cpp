/*
 * Collects reset callbacks in one list and runs them in registration order.
 */
#include "platform/core/Statics.h"

#include <vector>

namespace quill {
namespace {
// Built on first call, so other files' static initializers can register safely.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace
bool Statics::OnRestart(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}
void Statics::ResetAll() {
    for (auto& r : Resets()) r();
}
}  // namespace quill
