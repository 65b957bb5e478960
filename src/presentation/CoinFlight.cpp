/*
 * Launch finds or builds a single layer, points it at a counter and calls Play, which tops up the
 * coin pool and restarts the clock. Update then adds real time and hands the total to Place, which
 * works out every coin's position from that elapsed time alone. Once the last coin has landed,
 * Place switches the layer off, and the coins stay in the pool for the next launch.
 */
#include "presentation/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace quill {

QUILL_COMPONENT(CoinFlight)

namespace {
// Over every panel the game shows, the completion panels and reward windows included.
constexpr int kLayerOrder = 900;

glm::vec2 CentreOf(const GameObject* element) {
    if (element)
        if (auto* rt = element->GetComponent<RectTransform>())
            return rt->ScreenRect(Engine::Get().ui().screenSize).center();
    return Engine::Get().ui().screenSize * 0.5f;
}
}  // namespace

CoinFlight* CoinFlight::LaunchToShown(Text* shopCounter, Text* menuCounter, const GameObject* source) {
    Text* counter = shopCounter && shopCounter->gameObject().activeInHierarchy() ? shopCounter : menuCounter;
    return Launch(counter ? &counter->gameObject() : nullptr, source);
}

CoinFlight* CoinFlight::Launch(GameObject* counter, const GameObject* source) {
    if (!counter) return nullptr;
    Engine& engine = Engine::Get();
    // The layer is inactive between flights, so the search has to reach inactive objects or each
    // payment would build another one.
    auto* flight = engine.FindObjectOfType<CoinFlight>(true);
    if (!flight) {
        GameObject& layer = engine.CreateObject("CoinFlight");
        auto& canvas = layer.AddComponent<Canvas>();
        canvas.sortingOrder = kLayerOrder;
        layer.AddComponent<RectTransform>();
        flight = &layer.AddComponent<CoinFlight>();
    }
    flight->target = counter;
    flight->from = CentreOf(source);
    flight->Play();
    return flight;
}

void CoinFlight::Play() {
    GameObject& layer = gameObject();
    // Only missing coins are made, so a later change to sprite or coinSize does not restyle those
    // already in the pool.
    while (int(coins_.size()) < std::max(0, count)) {
        GameObject& coin = Engine::Get().CreateObject("Coin", &layer);
        auto& rt = coin.AddComponent<RectTransform>();
        rt.sizeDelta = glm::vec2(coinSize);
        auto& image = coin.AddComponent<Image>();
        image.sprite = sprite;
        image.raycastTarget = false;  // taps go to the panel under the coins
        coins_.push_back(&coin);
    }
    to_ = CentreOf(target.get());
    elapsed_ = 0;
    playing = true;
    // Activation comes before Place, which switches the layer off again at once if there are no
    // coins.
    layer.SetActive(true);
    Place(0);
}

void CoinFlight::Update() {
    if (!playing) return;
    elapsed_ += Time::unscaledDeltaTime();
    Place(elapsed_);
}

void CoinFlight::Place(float elapsed) {
    const float length = std::max(duration, 1e-3f);
    bool inFlight = false;
    for (std::size_t i = 0; i < coins_.size(); ++i) {
        GameObject* coin = coins_[i].get();
        if (!coin) continue;
        // With the defaults, coin 7 leaves at 0.42 s and lands at 1.17 s.
        const float t = (elapsed - stagger * float(i)) / length;
        const bool shown = t >= 0 && t < 1;
        // A coin still waiting has a negative t, so it is hidden yet keeps the flight alive.
        inFlight |= t < 1;
        coin->SetActive(shown);
        if (!shown) continue;
        // Each coin leaves from its own spot round the start and arcs up and over to the
        // counter, slow at first and quick at the end, as if pulled in.
        const float angle = 2.39996f * float(i);  // the golden angle spreads them evenly
        const glm::vec2 start = from + glm::vec2(std::cos(angle), std::sin(angle)) * (coinSize * 0.6f);
        // The control point sits above the midpoint: a 400 pixel horizontal gap lifts it by 140.
        const glm::vec2 bend = (start + to_) * 0.5f + glm::vec2(0, std::abs(to_.x - start.x) * 0.25f + 40);
        // Squaring gives the slow start: at half time k is 0.25, a quarter along the curve
        // parameter, with the coin at about 0.91 scale.
        const float k = t * t;
        const glm::vec2 at = (1 - k) * (1 - k) * start + 2 * (1 - k) * k * bend + k * k * to_;
        if (auto* rt = coin->GetComponent<RectTransform>()) {
            rt->SetScreenPosition(at);
            const float grow = 1 - 0.35f * k;
            coin->transform().SetLocalScale(glm::vec3(grow, grow, 1));
        }
    }
    if (!inFlight) {
        playing = false;
        gameObject().SetActive(false);
    }
}

}  // namespace quill
