/*
 * Turns a star index into lit stars and a choice between two buttons. Stars are lit and darkened
 * through the alpha of their image, so their objects stay active. OnClicked does this for a tap
 * and for the demonstration alike.
 */
#include "frontend/RateUsStarManager.h"

#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"
#include "platform/ui/Ui.h"
#include "progress/Constants.h"

namespace quill {
QUILL_COMPONENT(RateUsStarManager)

void RateUsStarManager::Awake() {
    // Starts at 1, so the first star keeps the alpha it already has.
    for (std::size_t i = 1; i < stars.size(); ++i) SetColorAlpha(stars[i], 0);
    if (buttonWriteUs) buttonWriteUs->SetActive(false);
}

void RateUsStarManager::test() { StartSequence(LightStars()); }

Sequence RateUsStarManager::LightStars() {
    for (int i = 0; i < int(stars.size()); ++i) {
        OnClicked(i);
        co_await Wait{0.3};
    }
    co_await Wait{1};
    StartSequence(DarkenFromFifth());
}

Sequence RateUsStarManager::DarkenFromFifth() {
    // Index 4 is the fifth star; with fewer than five the loop does nothing.
    for (int i = 4; i < int(stars.size()); ++i) {
        SetColorAlpha(stars[std::size_t(i)], 0);
        co_await Wait{0.7};
    }
}

void RateUsStarManager::OnClicked(int num) {
    for (int i = 0; i < int(stars.size()); ++i) SetColorAlpha(stars[std::size_t(i)], i <= num ? 1.0f : 0.0f);
    // The index counts from 0. With the threshold at 2.5, index 1 rates 2 and offers writing,
    // while index 2 rates 3 and offers the store.
    const float rating = float(num + 1);
    if (buttonRateUs) buttonRateUs->SetActive(numberOfStarsToAcceptReview <= rating);
    if (buttonWriteUs) buttonWriteUs->SetActive(rating < numberOfStarsToAcceptReview);
}

void RateUsStarManager::Rateus() {
    Application::OpenURL(std::string("market://details?id=") + Constants::PACKAGE_NAME);
}

void RateUsStarManager::SendEmail() {
    // Joined as configured, without escaping: the mail app receives exactly this text.
    const std::string url = "mailto:" + mailto + "?subject=" + subject + "&body=" + body;
    Debug::Log("url to open : " + url);
    Application::OpenURL(url);
}

void RateUsStarManager::SetColorAlpha(const ObjectRef& obj, float alpha) {
    if (!obj) return;
    if (Image* image = obj->GetComponent<Image>()) image->color.a = alpha;
}

void RateUsStarManager::Play_ButtonClickSound() {}

}  // namespace quill
