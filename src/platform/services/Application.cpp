/*
 * Forwards each call to whichever Platform is current at that moment and keeps no state, so a
 * Platform must already exist.
 */
#include "platform/services/Application.h"

namespace quill {
int Application::internetReachability() { return Platform::Current().reachability; }
std::string Application::version() { return Platform::Current().version; }
bool Application::OpenURL(std::string_view url) { return Platform::Current().OpenUrl(url); }
void Application::Quit() { Platform::Current().Quit(); }
PlatformKind Application::platform() { return Platform::Current().kind; }
}  // namespace quill
