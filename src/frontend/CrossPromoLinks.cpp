#include "frontend/CrossPromoLinks.h"

#include <fmt/format.h>

#include "platform/services/Application.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(CrossPromoLinks)

std::string CrossPromoLinks::LinkOf(Games game) {
    const int i = int(game);
    if (i < 0 || i >= int(std::size(kPackages))) return "";
    return fmt::format("https://{}/store/apps/details?id={}&hl=en", kStoreHost, kPackages[i]);
}

void CrossPromoLinks::OnEnable() {
    // The click is bound once in the scene; enabling the button again only refreshes the link,
    // so a click opens one page however often the rotation has shown the button.
    btn = GetComponent<Button>();
    url = LinkOf(gamename);
}

void CrossPromoLinks::OpenGame() {
    if (url.empty()) {
        Debug::Log(fmt::format("CrossPromoLinks: no game {}", int(gamename)));
        return;
    }
    Application::OpenURL(url);
}

}  // namespace quill
