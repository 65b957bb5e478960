/*
 * Carries values between the engine, the sliders and the captions. Open copies the engine's values
 * to the sliders; Apply goes the other way, passing each slider through its setter. A setter
 * brings the value into range, stores it in the Engine and redraws the captions. The getters read
 * the Engine directly, so code or a scenario that sets a value follows the same path as a finger
 * on a slider.
 */
#include "frontend/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Ui.h"

namespace quill {

QUILL_COMPONENT(SettingsPanel)

namespace {

// A value from a slider or a scenario, kept in range; one that is no number leaves `to` as it was.
void Keep(double& to, float v, double lo, double hi) {
    // The finite test has to come first, because std::clamp would let NaN through. An infinite
    // value is dropped too, not moved to the nearest end.
    if (std::isfinite(v)) to = std::clamp(double(v), lo, hi);
}

// Rounds to the nearest whole percent: 0.756 becomes 75.6 and then "76%", where a plain cast would
// give 75.
std::string Percent(double v) { return std::to_string(int(std::lround(v * 100))) + "%"; }

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

constexpr const auto& kScales = Engine::kViewScales;
constexpr std::size_t kOffered = std::size(Engine::kViewScales);

// Which of the offered view scales `scale` is, or kOffered when it is none of them.
std::size_t OfferedScale(double scale) {
    // The small tolerance lets a scale that has passed through float still match its entry.
    std::size_t at = 0;
    while (at < kOffered && std::abs(kScales[at] - scale) > 1e-6) ++at;
    return at;
}

}  // namespace

void SettingsPanel::Open() {
    // Moving a slider can call Apply through its change binding. With the flag up Apply returns at
    // once; otherwise the first SetValue could write the old positions of the other two sliders
    // into the engine.
    syncing_ = true;
    const Engine& engine = Engine::Get();
    if (musicSlider) musicSlider->SetValue(float(engine.musicVolume));
    if (effectsSlider) effectsSlider->SetValue(float(engine.effectsVolume));
    if (sensitivitySlider) sensitivitySlider->SetValue(float(engine.cameraSensitivity));
    syncing_ = false;
    ShowValues();
    SetShown(panel, true);
}

void SettingsPanel::Close() { SetShown(panel, false); }

void SettingsPanel::Apply() {
    if (syncing_) return;
    if (musicSlider) SetMusicVolume(musicSlider->value());
    if (effectsSlider) SetEffectsVolume(effectsSlider->value());
    if (sensitivitySlider) SetCameraSensitivity(sensitivitySlider->value());
}

void SettingsPanel::ToggleQuality() { SetLightGraphics(!lightGraphics()); }

void SettingsPanel::CycleViewScale() {
    const std::size_t at = OfferedScale(Engine::Get().viewScale);
    // The remainder wraps the last entry round to entry 0, and a scale that is not in the list
    // starts again from entry 0 as well.
    SetViewScale(float(kScales[at < kOffered ? (at + 1) % kOffered : 0]));
}

float SettingsPanel::musicVolume() const { return float(Engine::Get().musicVolume); }
void SettingsPanel::SetMusicVolume(float v) {
    Keep(Engine::Get().musicVolume, v, 0, 1);
    ShowValues();
}
float SettingsPanel::effectsVolume() const { return float(Engine::Get().effectsVolume); }
void SettingsPanel::SetEffectsVolume(float v) {
    Keep(Engine::Get().effectsVolume, v, 0, 1);
    ShowValues();
}
float SettingsPanel::cameraSensitivity() const { return float(Engine::Get().cameraSensitivity); }
void SettingsPanel::SetCameraSensitivity(float v) {
    Keep(Engine::Get().cameraSensitivity, v, Engine::kMinCameraSensitivity, Engine::kMaxCameraSensitivity);
    ShowValues();
}
bool SettingsPanel::lightGraphics() const { return Engine::Get().lightGraphics; }
void SettingsPanel::SetLightGraphics(bool light) {
    Engine::Get().lightGraphics = light;
    ShowValues();
}

float SettingsPanel::viewScale() const { return float(Engine::Get().viewScale); }
void SettingsPanel::SetViewScale(float scale) {
    const std::size_t at = OfferedScale(scale);
    // Stores the table's own entry, not the argument, so a float's rounding never reaches the
    // engine.
    Engine::Get().viewScale = at < kOffered ? kScales[at] : 1.0;
    ShowValues();
}

void SettingsPanel::ShowValues() {
    const Engine& engine = Engine::Get();
    SetText(musicText, "Music " + Percent(engine.musicVolume));
    SetText(effectsText, "Effects " + Percent(engine.effectsVolume));
    SetText(sensitivityText, "Camera " + Percent(engine.cameraSensitivity));
    SetText(qualityText, engine.lightGraphics ? "Picture: light" : "Picture: full");
    // The limits lie between the resolutions: 0.75 is not below 0.6 but is below 0.9, so it reads
    // 3/4.
    SetText(viewText, engine.viewScale < 0.6   ? "3D view: 1/2"
                      : engine.viewScale < 0.9 ? "3D view: 3/4"
                                               : "3D view: full");
}

}  // namespace quill
