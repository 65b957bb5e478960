#include "presentation/Animationtexture.h"

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "platform/media/MeshRenderer.h"
#include "platform/services/Debug.h"

namespace quill {

QUILL_COMPONENT(Animationtexture)

void Animationtexture::LateUpdate() {
    // The offset grows even while the renderer is hidden, so it reappears where it would be.
    uvOffset += Animationspeed * Time::deltaTime();
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || !renderer->enabled()) return;
    if (!renderer->SetTextureOffset(uvOffset)) {
        // Nothing to scroll; saying so once and stopping beats a line every frame.
        Debug::Log(
            fmt::format("Animationtexture on {}: the renderer has no material to scroll", PathOf(&gameObject())));
        SetEnabled(false);
    }
}

}  // namespace quill
