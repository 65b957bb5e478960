#pragma once
// The horse shop: every horse has its own showroom camera; the player picks one, sees its speed
// and stamina bars, buys it, upgrades an owned one up to three times, and starts the level.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Ui.h"

namespace quill {

class Shop : public Component {
public:
    struct Horses {
        ObjectRef horse;
        int price = 0;
        bool isFree = false;
        ObjectRef c_Camera;
        float speed = 0;
        float stamina = 0;

        static void DeclareRecord(RecordBuilder<Horses>& r) {
            r.Name("Shop.Horses")
                .Field("horse", &Horses::horse)
                .Field("price", &Horses::price)
                .Field("isFree", &Horses::isFree)
                .Field("c_Camera", &Horses::c_Camera)
                .Field("speed", &Horses::speed)
                .Field("stamina", &Horses::stamina);
        }
    };

    static inline Ref<Shop> Instance;
    static constexpr int kUpgradeCost = 10;
    static constexpr int kMaxUpgrades = 3;
    static constexpr float kUpgradeStep = 0.05f;

    Ref<Button> btnSelect;
    Ref<Button> btnBuy;
    Ref<Button> btnUpgrade;
    std::vector<Ref<Image>> imgSelectedHorse;
    Ref<Image> imgLock;
    Ref<Image> imgPrice;
    Ref<Image> imgSpeedBar;
    Ref<Image> imgStaminaBar;
    Ref<Text> txtPrice;
    Ref<Text> txtCoins;
    ObjectRef pnlNotEnoughCoins;
    ObjectRef pnlLoading;
    ObjectRef pnlLevelSelection;
    ObjectRef pnllevelselectionsurvivcare;
    ObjectRef pnlShop;
    std::vector<Horses> HorseObject;

    void Awake() override;
    void Start() override;
    void Update() override;

    void BTN_Next(int index);
    void BTN_Buy();
    void BTN_Upgrade();
    void BTN_EnoughCoins_Close();
    void btn_Start();
    void BTN_Back();
    void CheckPurchase(int Index);
    void SetCoins(int Price);
    void GetCoins();
    // The shop's start: horse 0 shown, bars seeded once per install, free horses owned. Runs
    // again after a reset of progress.
    void SeedHorses();
    bool IsOwned(int index) const;

    static void Declare(TypeBuilder<Shop>& d) {
        d.Static("Instance", &Shop::Instance, StaticAccess::ReadOnly);
        d.Field("btnSelect", &Shop::btnSelect)
            .Field("btnBuy", &Shop::btnBuy)
            .Field("btnUpgrade", &Shop::btnUpgrade)
            .Field("imgSelectedHorse", &Shop::imgSelectedHorse)
            .Field("horseIndex", &Shop::horseIndex)
            .Field("totalHorses", &Shop::totalHorses)
            .Field("coins", &Shop::coins)
            .Field("imgLock", &Shop::imgLock)
            .Field("imgPrice", &Shop::imgPrice)
            .Field("imgSpeedBar", &Shop::imgSpeedBar)
            .Field("imgStaminaBar", &Shop::imgStaminaBar)
            .Field("txtPrice", &Shop::txtPrice)
            .Field("txtCoins", &Shop::txtCoins)
            .Field("pnlNotEnoughCoins", &Shop::pnlNotEnoughCoins)
            .Field("pnlLoading", &Shop::pnlLoading)
            .Field("pnlLevelSelection", &Shop::pnlLevelSelection)
            .Field("pnllevelselectionsurvivcare", &Shop::pnllevelselectionsurvivcare)
            .Field("pnlShop", &Shop::pnlShop)
            .Field("HorseObject", &Shop::HorseObject);
        d.Method("BTN_Next", &Shop::BTN_Next)
            .Method("BTN_Buy", &Shop::BTN_Buy)
            .Method("BTN_Upgrade", &Shop::BTN_Upgrade)
            .Method("BTN_EnoughCoins_Close", &Shop::BTN_EnoughCoins_Close)
            .Method("btn_Start", &Shop::btn_Start)
            .Method("BTN_Back", &Shop::BTN_Back)
            .Method("CheckPurchase", &Shop::CheckPurchase)
            .Method("SetCoins", &Shop::SetCoins)
            .Method("GetCoins", &Shop::GetCoins);
    }

private:
    void ShowBars(int index);
    // Each horse's button in the list wears a padlock ("Lock" beside its highlight) until bought.
    void MarkLocks();
    const Horses* Record(int index) const;

    int horseIndex = 0;
    int totalHorses = 0;
    int coins = 0;
};

}  // namespace quill
