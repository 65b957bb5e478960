#pragma once
#include <string>
#include <string_view>

#include "platform/services/Platform.h"

namespace quill {
// App-level services for game code: reachability, version, URLs, quitting, platform kind.
class Application {
public:
    enum Reachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
    static int internetReachability();
    static std::string version();
    // False when the URL could not be opened (the opener refused it or did not start, or a
    // scenario's `url fail on`).
    static bool OpenURL(std::string_view url);
    static void Quit();
    static PlatformKind platform();
    static bool isAndroid() { return platform() == PlatformKind::Android; }
};
}  // namespace quill
