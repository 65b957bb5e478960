/*
 * Runs the horse shop on top of saved progress. Ownership, upgrade counts and bar values are saved
 * under a key per horse, and horseIndex says which horse the buy, upgrade and start buttons act
 * on. Start seeds the keys, BTN_Next moves the index, and a purchase refreshes the wallet, checks
 * it and then writes its changes in one transaction. The coins field is a copy of the saved total,
 * so it is read again before it decides anything.
 */
#include "frontend/Shop.h"

#include "ads/MaxSDKManager.h"
#include "frontend/MenuPanels.h"
#include "platform/core/Statics.h"
#include "platform/services/Debug.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/SavedProgress.h"

namespace quill {

QUILL_COMPONENT(Shop)

namespace {
// Registered while the program loads. Awake takes Instance only when it is empty, so a restart has
// to clear it before the next shop can claim it.
const bool kStaticsRegistered = Statics::OnRestart([] { Shop::Instance.Reset(); });

std::string Key(const char* prefix, int index) { return SavedProgress::SlotKey(prefix, index); }
}  // namespace

using menu::SetShown;

void Shop::Awake() {
    (void)kStaticsRegistered;
    if (!Instance) Instance = this;
}

void Shop::Start() { SeedHorses(); }

void Shop::SeedHorses() {
    horseIndex = 0;
    // The bars and the flag that says they are seeded land together.
    const PlayerPrefs::Transaction seeding;
    PlayerPrefs::SetInt(SavedProgress::HorseIndex, 0);
    totalHorses = int(HorseObject.size());
    // Read once before the loop, so the same answer holds for the whole list. On later starts the
    // saved bars stay as they are; writing the list's values again would undo paid upgrades.
    const bool seeded = PlayerPrefs::GetInt(SavedProgress::SetSpeedandStamina) != 0;
    for (int n = 0; n < totalHorses; ++n) {
        const Horses& h = HorseObject[std::size_t(n)];
        if (!seeded) {
            PlayerPrefs::SetFloat(Key(SavedProgress::Speed, n), h.speed);
            PlayerPrefs::SetFloat(Key(SavedProgress::Stamina, n), h.stamina);
        }
        // Horse 0 is the one every level can start with: it is owned whatever the list says.
        if (h.isFree || n == 0) {
            PlayerPrefs::SetInt(Key(SavedProgress::HorseBought, n), 1);
            CheckPurchase(n);
            ShowBars(n);
        }
    }
    PlayerPrefs::SetInt(SavedProgress::SetSpeedandStamina, 1);
    if (const Horses* first = Record(0); first && first->horse && !first->horse->activeSelf())
        first->horse->SetActive(true);
    if (btnUpgrade && PlayerPrefs::GetInt(Key(SavedProgress::Upgrade, 0)) > 2) btnUpgrade->interactable = false;
    MarkLocks();
    GetCoins();
}

// Reading the wallet each frame shows coins gained elsewhere without anyone having to tell the
// shop.
void Shop::Update() { GetCoins(); }

// Gives null for an index outside the list, so callers test the result before using it. The
// pointer leads into HorseObject and is good only until that vector is resized.
const Shop::Horses* Shop::Record(int index) const {
    if (index < 0 || index >= int(HorseObject.size())) return nullptr;
    return &HorseObject[std::size_t(index)];
}

bool Shop::IsOwned(int index) const { return PlayerPrefs::GetInt(Key(SavedProgress::HorseBought, index)) == 1; }

void Shop::ShowBars(int index) {
    if (imgSpeedBar) imgSpeedBar->SetFillAmount(PlayerPrefs::GetFloat(Key(SavedProgress::Speed, index)));
    if (imgStaminaBar) imgStaminaBar->SetFillAmount(PlayerPrefs::GetFloat(Key(SavedProgress::Stamina, index)));
}

// The index is the horse to show, not a step from the current one. It is checked before anything
// is saved, so an unknown index leaves the selection as it was.
void Shop::BTN_Next(int index) {
    if (!Record(index)) {
        Debug::Log("Shop: no horse " + std::to_string(index));
        return;
    }
    horseIndex = index;
    PlayerPrefs::SetInt(SavedProgress::HorseIndex, index);
    ShowBars(index);
    // Going through the whole list switches off the previous camera without having to remember
    // which one it was.
    for (int n = 0; n < int(HorseObject.size()); ++n)
        if (const auto& camera = HorseObject[std::size_t(n)].c_Camera) camera->SetActive(n == index);
    for (const auto& highlight : imgSelectedHorse) SetShown(highlight, false);
    // The highlight list may be shorter than the horse list; a horse past its end is still
    // selected, just without a highlight.
    if (index < int(imgSelectedHorse.size())) SetShown(imgSelectedHorse[std::size_t(index)], true);
    CheckPurchase(index);
}

void Shop::CheckPurchase(int Index) {
    if (IsOwned(Index)) {
        SetShown(btnBuy, false);
        SetShown(btnSelect, true);
        SetShown(imgLock, false);
        SetShown(imgPrice, false);
        SetShown(btnUpgrade, true);
        // At the limit the button stays visible but cannot be pressed: with kMaxUpgrades at 3,
        // counts 0 to 2 leave it active and 3 turns it off.
        if (btnUpgrade)
            btnUpgrade->interactable = PlayerPrefs::GetInt(Key(SavedProgress::Upgrade, Index)) < kMaxUpgrades;
    } else {
        SetShown(btnBuy, true);
        SetShown(btnSelect, false);
        if (const Horses* shown = Record(horseIndex); shown && txtPrice) txtPrice->text = std::to_string(shown->price);
        SetShown(imgLock, true);
        SetShown(imgPrice, true);
        SetShown(btnUpgrade, false);
    }
    MarkLocks();
}

void Shop::MarkLocks() {
    for (int n = 0; n < int(imgSelectedHorse.size()); ++n) {
        // The padlock is reached through the highlight, whose parent is the horse's button. If a
        // link in that chain is missing, the entry is passed over.
        const Image* highlight = imgSelectedHorse[std::size_t(n)].get();
        GameObject* button = highlight ? highlight->gameObject().parent() : nullptr;
        if (GameObject* padlock = button ? button->FindChild("Lock") : nullptr) padlock->SetActive(!IsOwned(n));
    }
}

void Shop::BTN_Buy() {
    const Horses* shown = Record(horseIndex);
    if (!shown || IsOwned(horseIndex)) return;
    // A negative price marks a horse that cannot be bought. It would pass the balance test below,
    // and subtracting it would add coins. A price of 0 goes through and costs nothing.
    if (shown->price < 0) {
        Debug::Log("Shop: horse " + std::to_string(horseIndex) + " is not for sale");
        return;
    }
    // The wallet is read afresh: a claim or a reward may have changed it since the last frame.
    GetCoins();
    if (coins < shown->price) {
        SetShown(pnlNotEnoughCoins, true);
        return;
    }
    {
        // Ownership and payment share one transaction, so neither is saved without the other. The
        // inner block ends it before the buttons are redrawn.
        const PlayerPrefs::Transaction purchase;
        PlayerPrefs::SetInt(Key(SavedProgress::HorseBought, horseIndex), 1);
        SetCoins(-shown->price);
    }
    CheckPurchase(horseIndex);
}

void Shop::BTN_Upgrade() {
    // These checks repeat what the button's state already shows, because the method is also
    // declared by name and can be called without the button.
    if (!Record(horseIndex) || !IsOwned(horseIndex)) return;
    const std::string upgradeKey = Key(SavedProgress::Upgrade, horseIndex);
    if (PlayerPrefs::GetInt(upgradeKey) >= kMaxUpgrades) return;
    GetCoins();
    if (coins < kUpgradeCost) {
        SetShown(pnlNotEnoughCoins, true);
        return;
    }
    // The price, the count and the two bars it raises land together.
    const PlayerPrefs::Transaction purchase;
    SetCoins(-kUpgradeCost);
    // The count was below 3 on entry, so it ends at 3 at most. Each upgrade adds 0.05 to both
    // bars: a speed seeded at 0.5 reaches about 0.65 after three, for 30 coins in all.
    const int upgrades = PlayerPrefs::GetInt(upgradeKey) + 1;
    PlayerPrefs::SetInt(upgradeKey, upgrades);
    if (upgrades > 2 && btnUpgrade) btnUpgrade->interactable = false;
    const std::string speedKey = Key(SavedProgress::Speed, horseIndex);
    const std::string staminaKey = Key(SavedProgress::Stamina, horseIndex);
    PlayerPrefs::SetFloat(speedKey, PlayerPrefs::GetFloat(speedKey) + kUpgradeStep);
    PlayerPrefs::SetFloat(staminaKey, PlayerPrefs::GetFloat(staminaKey) + kUpgradeStep);
    ShowBars(horseIndex);
}

void Shop::BTN_EnoughCoins_Close() { SetShown(pnlNotEnoughCoins, false); }

void Shop::btn_Start() {
    // Only an owned horse can be ridden: the level would otherwise start on a horse it hides.
    if (!IsOwned(horseIndex)) return;
    if (PlayerPrefs::GetInt(SavedProgress::LoadLevelSelection) == 0) {
        // Without an ads manager only the ad is skipped; loading goes on.
        if (auto* ads = MaxSDKManager::instance.get()) ads->ShowInterStial();
    }
    SetShown(pnlShop, false);
    SetShown(pnlLoading, true);
}

void Shop::BTN_Back() {
    SetShown(pnlShop, false);
    // Modes 1 and 2 each return to their own level panel; with another saved mode the shop just
    // closes.
    const int mode = PlayerPrefs::GetInt(SavedProgress::SelectionMode);
    if (mode == 1)
        SetShown(pnlLevelSelection, true);
    else if (mode == 2)
        SetShown(pnllevelselectionsurvivcare, true);
}

// Price is a signed change, not a cost: -10 takes ten coins and 10 adds them. The total that
// AddCoins returns goes to both the field and the label.
void Shop::SetCoins(int Price) {
    coins = SavedProgress::AddCoins(Price);
    if (txtCoins) txtCoins->text = std::to_string(coins);
}

void Shop::GetCoins() {
    coins = PlayerPrefs::GetInt(SavedProgress::Coins);
    if (txtCoins) txtCoins->text = std::to_string(coins);
}

}  // namespace quill
