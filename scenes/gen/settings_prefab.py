"""The settings panel's prefab, placed in the menu and in every level beside its pause panel.

    python3 scenes/gen/settings_prefab.py [--out DIR]
"""
from common import *

SCRIPT = "settings_prefab.py"
ROOT_PANEL = "~#SettingsPanel"


def slider(name, y, lo, hi):
    """A row's slider: a wide, tall track a finger drags along; its change applies at once."""
    return obj(name, [rect((130, y), (470, 76)), comp("Image", color=[0.22, 0.26, 0.32, 1]),
                      comp("Slider", minValue=lo, maxValue=hi,
                           onValueChanged=[{"target": ROOT_PANEL, "call": "SettingsPanel.Apply"}])])


def row_label(name, y):
    return obj(name, [rect((-250, y), (260, 76)), comp("Text", text="", fontSize=32)])


def settings():
    box = obj("Box", [rect((0, 0), (860, 620)), comp("Image", color=[0.12, 0.15, 0.2, 0.97])], [
        text_box("Title", "Settings", (0, 250), (700, 70), 44),
        row_label("MusicText", 150), slider("Music", 150, 0, 1),
        row_label("EffectsText", 50), slider("Effects", 50, 0, 1),
        row_label("CameraText", -50), slider("Camera", -50, 0.25, 2.5),
        button("Quality", "Picture: full", [(ROOT_PANEL, "SettingsPanel.ToggleQuality")], (-160, -200),
               (340, 84), (0.3, 0.45, 0.8, 1), font=30),
        button("Close", "Close", [(ROOT_PANEL, "SettingsPanel.Close")], (200, -200), (260, 84), font=30),
    ])
    return obj("Settings", [comp("SettingsPanel", panel="Panel", musicSlider="Panel/Box/Music",
                                 effectsSlider="Panel/Box/Effects", sensitivitySlider="Panel/Box/Camera",
                                 musicText="Panel/Box/MusicText", effectsText="Panel/Box/EffectsText",
                                 sensitivityText="Panel/Box/CameraText", qualityText="Panel/Box/Quality/Label")],
               [panel("Panel", [box], color=(0, 0, 0, 0.55), sorting=40)])


def main(argv=None):
    args = parse_args(__doc__, argv)
    prefab("SettingsPanel", "The settings panel: music and effects volume, camera sensitivity, the picture.",
           settings(), SCRIPT)


if __name__ == "__main__":
    main()
