/*
 * Answers the probe's properties from the ad service of the current platform, looked up again at
 * every read. Without a platform or a service the counts read 0, the flags false and the text
 * empty.
 */
#include "ads/AdServiceProbe.h"

#include "platform/services/Platform.h"
#include "platform/standins/AdService.h"

namespace quill {
QUILL_COMPONENT(AdServiceProbe)

namespace {
const AdService* Service() {
    Platform* p = Platform::TryCurrent();
    return p ? p->ads.get() : nullptr;
}
bool Visible(AdFormat format) {
    const AdService* ads = Service();
    const AdService::AdViewState* view = ads ? ads->AdView(format) : nullptr;
    return view && view->visible;
}
}  // namespace

// The service's own total, before any rebase: after 5 loads, writing 0 stores a base of 5, so 7
// loads in all read as 7 - 5 = 2.
int AdServiceProbe::Calls(std::size_t index) const {
    const AdService* ads = Service();
    return ads ? ads->Calls(kCounters[index].op, kCounters[index].format) : 0;
}

bool AdServiceProbe::sdkInitialised() const {
    const AdService* ads = Service();
    return ads && ads->IsInitialized();
}
bool AdServiceProbe::bannerVisible() const { return Visible(AdFormat::Banner); }
bool AdServiceProbe::mrecVisible() const { return Visible(AdFormat::Mrec); }

std::string AdServiceProbe::onScreen() const {
    const AdService* ads = Service();
    auto view = ads ? ads->OnScreen() : std::nullopt;
    return view ? std::string(FormatName(view->format)) : std::string();
}

// Copies of the probe pass its values through here too, so a write is dropped without a word.
void AdServiceProbe::ReadOnlyFlag(bool) {}
void AdServiceProbe::ReadOnlyText(std::string) {}

}  // namespace quill
