#pragma once
// Static fields that live for a run of the app register how to forget themselves, so that
// an app restart starts them over, as a new process would.
#include <functional>

namespace quill {
class Statics {
public:
    static bool OnRestart(std::function<void()> reset);
    static void ResetAll();
};
}  // namespace quill
