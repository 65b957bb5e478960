#pragma once
// The washing game's panel: the tool bar with the soap and water buttons, their hints and the
// two progress bars. The soap comes first; the water button opens once the soap bar is full.
#include "platform/core/Component.h"

namespace quill {

class DogBathing : public Component {
public:
    ObjectRef PickBar;
    ObjectRef Soap_btn;
    ObjectRef Soaphandimg;
    ObjectRef Water_btn;
    ObjectRef Waterhandimg;
    ObjectRef swipehand;
    ObjectRef soap;
    ObjectRef soapfillingbar;
    ObjectRef waterfillingbar;
    ObjectRef waterpipe;
    ObjectRef HitobjectsSoap;
    ObjectRef HitobjectsWater;
    static inline Ref<DogBathing> ins;

    void Awake() override;
    void dog_soapPick();
    void water_Pick();
    // The tool bar's animator, when it has one.
    void PlayBar(const char* state) const;
    static void Declare(TypeBuilder<DogBathing>& d);

private:
    Sequence Delay();
    Sequence Delaytowater();
};

}  // namespace quill
