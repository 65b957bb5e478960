#pragma once
// A cross-promotion button: opens the store page of one of the three sibling games. The links
// are fixed settings; the scene only chooses which game a button promotes.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace quill {

class CrossPromoLinks : public Component {
public:
    enum class Games { HoofbeatValley = 0, MareCoast = 1, StableStory = 2 };
    static constexpr const char* kStoreHost = "play.google.com";
    static constexpr const char* kPackages[] = {"com.veldaris.hoofbeatvalley", "com.veldaris.marecoast",
                                                "com.veldaris.stablestory"};

    Games gamename = Games::HoofbeatValley;

    void OnEnable() override;
    void OpenGame();
    // The store link of a game, or "" for a value that names none.
    static std::string LinkOf(Games game);

    static void Declare(TypeBuilder<CrossPromoLinks>& d) {
        d.Field("gamename", &CrossPromoLinks::gamename)
            .Field("btn", &CrossPromoLinks::btn)
            .Field("url", &CrossPromoLinks::url)
            .Method("OpenGame", &CrossPromoLinks::OpenGame);
    }

private:
    Ref<Button> btn;
    std::string url;
};

}  // namespace quill
