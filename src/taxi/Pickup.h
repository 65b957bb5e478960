#pragma once
// A pick-up point: the horse riding in seats the waiting passenger (or load) on the horse or
// the cart. A free-ride point first asks the player to confirm the errand.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace quill {

class PassengerDetails;

class Pickup : public Component {
public:
    enum class Achieve { Citizen = 0, Bike = 1, Vegetables = 2, Goods = 3, Save = 4, Animal = 5, Help = 6, none = 7 };

    static inline Ref<Pickup> instance;

    ObjectRef passenger;
    int passengerID = 0;
    bool IsPicked = false;
    bool isCutScene = false;

private:
    Ref<Collider> otherHolder;

public:
    ObjectRef btnFly_2;
    ObjectRef ConfirmationPanel;
    bool confirmationDone = false;

private:
    Ref<Collider> temp;

public:
    bool FreeMode = false;
    Achieve aasd = Achieve::Citizen;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void YesNow();
    void NoAns();
    void PickUpcutScene();

    // The seat list a pick-up or drop-off uses: the cart's in cart levels, else the one on the
    // root of the horse collider.
    static PassengerDetails* Carrier(const Collider* horseCollider);
    // Shows or hides seated figure `id` of a seat list, skipping an index it does not have.
    static void ShowSeated(PassengerDetails* seats, int id, bool shown, const char* who);

    static void Declare(TypeBuilder<Pickup>& d) {
        d.Static("instance", &Pickup::instance, StaticAccess::ReadOnly)
            .Field("passenger", &Pickup::passenger)
            .Field("passengerID", &Pickup::passengerID)
            .Field("IsPicked", &Pickup::IsPicked)
            .Field("isCutScene", &Pickup::isCutScene)
            .Field("otherHolder", &Pickup::otherHolder)
            .Field("btnFly_2", &Pickup::btnFly_2)
            .Field("ConfirmationPanel", &Pickup::ConfirmationPanel)
            .Field("confirmationDone", &Pickup::confirmationDone)
            .Field("temp", &Pickup::temp)
            .Field("FreeMode", &Pickup::FreeMode)
            .Field("aasd", &Pickup::aasd)
            .Method("YesNow", &Pickup::YesNow)
            .Method("NoAns", &Pickup::NoAns)
            .Method("PickUpcutScene", &Pickup::PickUpcutScene);
    }

private:
    void PickUp(Collider* horseCollider);
};

}  // namespace quill
