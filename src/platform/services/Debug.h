#pragma once
#include <string_view>
namespace quill {
// The debug log: plain lines for problems and milestones.
class Debug {
public:
    static void Log(std::string_view line);
};
}  // namespace quill
