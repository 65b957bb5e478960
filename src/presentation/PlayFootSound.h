#pragma once
// The scene's one player of short 2D sounds, reached through `instance` by animation events
// (footstep frames and the like) that pass the clip to play.
#include <string>

#include "platform/core/Component.h"
#include "platform/media/AudioSource.h"

namespace quill {

class PlayFootSound : public Component {
public:
    // Reads as none once its object goes with the scene, so each scene gets its own.
    static inline Ref<PlayFootSound> instance;
    Ref<AudioSource> audioSource;

    void PlaySound2d(std::string clip);

    void Awake() override;
    void Start() override;

    static void Declare(TypeBuilder<PlayFootSound>& d) {
        d.Static("instance", &PlayFootSound::instance, StaticAccess::ReadOnly)
            .Field("audioSource", &PlayFootSound::audioSource)
            .Method("PlaySound2d", &PlayFootSound::PlaySound2d)
            .NamesClip();
    }
};

}  // namespace quill
