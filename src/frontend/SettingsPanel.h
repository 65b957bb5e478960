#pragma once
// The settings panel, opened from the menu and from a level's pause panel: music and effects
// volume, the camera's sensitivity (sliders dragged by a finger) and the picture (full or light)
// and the 3D view's resolution (full, three-quarters, half).
// It changes the engine's values as the sliders move; the player keeps them in its settings file.
// The fields below read and write those values, for scenarios and for code.
#include "platform/core/Component.h"

namespace quill {

class Slider;
class Text;

class SettingsPanel : public Component {
public:
    ObjectRef panel;  // what Open shows and Close hides
    Ref<Slider> musicSlider, effectsSlider, sensitivitySlider;
    Ref<Text> musicText, effectsText, sensitivityText, qualityText, viewText;

    // Shows the panel with its sliders where the engine's values are.
    void Open();
    void Close();
    // Takes the sliders' values into the engine (their change bindings call it).
    void Apply();
    // Switches between the full picture and the light one.
    void ToggleQuality();
    // Steps the 3D view's resolution: full, three-quarters, half, and round to full again.
    void CycleViewScale();

    float musicVolume() const;
    void SetMusicVolume(float v);
    float effectsVolume() const;
    void SetEffectsVolume(float v);
    float cameraSensitivity() const;
    void SetCameraSensitivity(float v);
    bool lightGraphics() const;
    void SetLightGraphics(bool light);
    float viewScale() const;
    // One of the offered resolutions; any other value is taken as full.
    void SetViewScale(float scale);

    static void Declare(TypeBuilder<SettingsPanel>& d) {
        d.Field("panel", &SettingsPanel::panel)
            .Field("musicSlider", &SettingsPanel::musicSlider)
            .Field("effectsSlider", &SettingsPanel::effectsSlider)
            .Field("sensitivitySlider", &SettingsPanel::sensitivitySlider)
            .Field("musicText", &SettingsPanel::musicText)
            .Field("effectsText", &SettingsPanel::effectsText)
            .Field("sensitivityText", &SettingsPanel::sensitivityText)
            .Field("qualityText", &SettingsPanel::qualityText)
            .Field("viewText", &SettingsPanel::viewText)
            .Property("musicVolume", &SettingsPanel::musicVolume, &SettingsPanel::SetMusicVolume)
            .Property("effectsVolume", &SettingsPanel::effectsVolume, &SettingsPanel::SetEffectsVolume)
            .Property("cameraSensitivity", &SettingsPanel::cameraSensitivity, &SettingsPanel::SetCameraSensitivity)
            .Property("lightGraphics", &SettingsPanel::lightGraphics, &SettingsPanel::SetLightGraphics)
            .Property("viewScale", &SettingsPanel::viewScale, &SettingsPanel::SetViewScale)
            .Method("Open", &SettingsPanel::Open)
            .Method("Close", &SettingsPanel::Close)
            .Method("Apply", &SettingsPanel::Apply)
            .Method("ToggleQuality", &SettingsPanel::ToggleQuality)
            .Method("CycleViewScale", &SettingsPanel::CycleViewScale);
    }

private:
    void ShowValues();
    bool syncing_ = false;  // the sliders are being set from the engine
};

}  // namespace quill
