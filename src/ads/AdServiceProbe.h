#pragma once
// QA probe: a read-only view of the ad service for scenarios, which cannot read the trace.
// The counters count calls into the service this run; writing a counter rebases it, so
// `set #AdServiceProbe.interstitialLoads 0` counts from there on. Writes to the other values
// are ignored.
#include <array>
#include <string>
#include <utility>

#include "platform/core/Component.h"

namespace quill {

class AdServiceProbe : public Component {
public:
    struct Counter {
        const char* field;
        const char* op;
        const char* format;
    };
    static constexpr std::array<Counter, 13> kCounters{{
        {"initCalls", "init", ""},
        {"interstitialLoads", "load", "interstitial"},
        {"interstitialShows", "show", "interstitial"},
        {"rewardedLoads", "load", "rewarded"},
        {"rewardedShows", "show", "rewarded"},
        {"appOpenLoads", "load", "appopen"},
        {"appOpenShows", "show", "appopen"},
        {"bannerCreates", "create", "banner"},
        {"mrecCreates", "create", "mrec"},
        {"bannerShows", "banner-show", "banner"},
        {"bannerHides", "banner-hide", "banner"},
        {"mrecShows", "mrec-show", "mrec"},
        {"mrecHides", "mrec-hide", "mrec"},
    }};

    template <std::size_t I>
    int Count() const {
        return Calls(I) - base_[I];
    }
    template <std::size_t I>
    void Rebase(int value) {
        base_[I] = Calls(I) - value;
    }

    bool sdkInitialised() const;
    bool bannerVisible() const;
    bool mrecVisible() const;
    std::string onScreen() const;  // the format of the full-screen ad on screen, or ""
    void ReadOnlyFlag(bool);
    void ReadOnlyText(std::string);

    static void Declare(TypeBuilder<AdServiceProbe>& d) {
        DeclareCounters(d, std::make_index_sequence<kCounters.size()>{});
        d.Property("sdkInitialised", &AdServiceProbe::sdkInitialised, &AdServiceProbe::ReadOnlyFlag)
            .Property("bannerVisible", &AdServiceProbe::bannerVisible, &AdServiceProbe::ReadOnlyFlag)
            .Property("mrecVisible", &AdServiceProbe::mrecVisible, &AdServiceProbe::ReadOnlyFlag)
            .Property("onScreen", &AdServiceProbe::onScreen, &AdServiceProbe::ReadOnlyText);
    }

private:
    template <std::size_t... I>
    static void DeclareCounters(TypeBuilder<AdServiceProbe>& d, std::index_sequence<I...>) {
        (d.Property(kCounters[I].field, &AdServiceProbe::Count<I>, &AdServiceProbe::Rebase<I>), ...);
    }
    int Calls(std::size_t index) const;
    std::array<int, kCounters.size()> base_{};
};

}  // namespace quill
