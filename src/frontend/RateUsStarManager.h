#pragma once
// The rate-us dialog: the player taps a star; a rating at or above the threshold offers the
// store page, a lower one the feedback e-mail. test() plays the stars' demonstration.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace quill {

class RateUsStarManager : public Component {
public:
    float numberOfStarsToAcceptReview = 2.5f;
    std::vector<ObjectRef> stars;
    ObjectRef buttonRateUs;
    ObjectRef buttonWriteUs;
    std::string mailto;
    std::string subject;
    std::string body;

    void Awake() override;

    void test();
    void OnClicked(int num);
    void Rateus();
    void SendEmail();
    void SetColorAlpha(const ObjectRef& obj, float alpha);
    void Play_ButtonClickSound();

    static void Declare(TypeBuilder<RateUsStarManager>& d) {
        d.Field("numberOfStarsToAcceptReview", &RateUsStarManager::numberOfStarsToAcceptReview)
            .Field("stars", &RateUsStarManager::stars)
            .Field("buttonRateUs", &RateUsStarManager::buttonRateUs)
            .Field("buttonWriteUs", &RateUsStarManager::buttonWriteUs)
            .Field("mailto", &RateUsStarManager::mailto)
            .Field("subject", &RateUsStarManager::subject)
            .Field("body", &RateUsStarManager::body);
        // SetColorAlpha takes two arguments, so only code calls it.
        d.Method("test", &RateUsStarManager::test)
            .Method("OnClicked", &RateUsStarManager::OnClicked)
            .Method("Rateus", &RateUsStarManager::Rateus)
            .Method("SendEmail", &RateUsStarManager::SendEmail)
            .Method("Play_ButtonClickSound", &RateUsStarManager::Play_ButtonClickSound);
    }

private:
    Sequence LightStars();
    Sequence DarkenFromFifth();
};

}  // namespace quill
