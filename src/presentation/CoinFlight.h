#pragma once
// Coins that fly from where they were earned to a coin counter when the game pays: a layer of
// their own over every panel, made the first time a scene pays. The flight only shows the
// payment; the counter's text already holds the saved total when it starts.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace quill {

class Text;

class CoinFlight : public Component {
public:
    ObjectRef target;          // the counter the coins fly to
    glm::vec2 from{640, 360};  // where they start, screen pixels from the bottom-left
    std::string sprite = "coin";
    int count = 8;
    float coinSize = 44;     // canvas units
    float duration = 0.75f;  // one coin's flight, seconds of real time (paying can pause the game)
    float stagger = 0.06f;   // between one coin's start and the next
    bool playing = false;

    // Sends the coins from `from` to `target` now, starting again if they are in the air.
    void Play();
    void Update() override;

    // The scene's flight layer (made on first use) sent from the centre of `source` (the
    // screen's centre without one) to `counter`. Nothing without a counter.
    static CoinFlight* Launch(GameObject* counter, const GameObject* source);
    // Launch to whichever counter is on screen: the shop's when it shows, the menu's otherwise.
    static CoinFlight* LaunchToShown(Text* shopCounter, Text* menuCounter, const GameObject* source);

    static void Declare(TypeBuilder<CoinFlight>& d) {
        d.Field("target", &CoinFlight::target)
            .Field("from", &CoinFlight::from)
            .Field("sprite", &CoinFlight::sprite)
            .Field("count", &CoinFlight::count)
            .Field("coinSize", &CoinFlight::coinSize)
            .Field("duration", &CoinFlight::duration)
            .Field("stagger", &CoinFlight::stagger)
            .Field("playing", &CoinFlight::playing)
            .Method("Play", &CoinFlight::Play);
    }

private:
    void Place(float elapsed);
    float elapsed_ = 0;
    glm::vec2 to_{0};
    std::vector<ObjectRef> coins_;
};

}  // namespace quill
