#pragma once
// How long the process has been running, for `play --stats`' first-frame figure.

namespace quill {

// Milliseconds since the kernel started this process (counted in its clock ticks, a hundredth of a
// second on Linux, so up to 10 ms too long); negative where the system does not say.
double MillisecondsSinceProcessStart();

}  // namespace quill
