/*
 * Keeps the consent panel up until acceptance is stored as 1, and on later loads hides the panel's
 * own object as soon as it awakes.
 */
#include "frontend/PrivacyPolicy.h"

#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(PrivacyPolicy)

void PrivacyPolicy::Awake() {
    if (PlayerPrefs::GetInt(SavedProgress::PrivacyPolicy) == 1) gameObject().SetActive(false);
}

void PrivacyPolicy::AcceptPolicy() {
    PlayerPrefs::SetInt(SavedProgress::PrivacyPolicy, 1);
    gameObject().SetActive(false);
}

void PrivacyPolicy::Exit() { Application::Quit(); }

}  // namespace quill
