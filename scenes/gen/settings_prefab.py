"""The settings panel's prefab, placed in the menu and in every level beside its pause panel.

    python3 scenes/gen/settings_prefab.py [--out DIR]
"""
from common import *

SCRIPT = "settings_prefab.py"
ROOT_PANEL = "~#SettingsPanel"


KNOB = 88  # 48 px across on an 844 x 390 phone, a finger's width


def slider(name, y, lo, hi):
    """A row's slider: a wide, tall track with a round knob a finger drags along; the change
    applies at once. The knob slides within the track, inset by half its width."""
    knob = obj("Handle", [rect((0, 0), (KNOB, KNOB), anchor=(0, 0.5)),
                          comp("Image", sprite="joystick_knob", color=[1, 1, 1, 1])])
    area = obj("HandleArea", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-KNOB, 0])],
               [knob])
    return obj(name, [rect((100, y), (380, 76)), comp("Image", color=[0.22, 0.26, 0.32, 1]),
                      comp("Slider", minValue=lo, maxValue=hi, handleRect="HandleArea/Handle",
                           onValueChanged=[{"target": ROOT_PANEL, "call": "SettingsPanel.Apply"}])], [area])


def row_label(name, y):
    return obj(name, [rect((-220, y), (240, 76)), comp("Text", text="", fontSize=30)])


def settings():
    # 680 wide, so that in a level, moved right of the ad beside it, it stays on the screen.
    box = obj("Box", [rect((0, 0), (680, 660)), comp("Image", color=[0.12, 0.15, 0.2, 0.97])], [
        text_box("Title", "Settings", (0, 250), (700, 70), 44),
        row_label("MusicText", 150), slider("Music", 150, 0, 1),
        row_label("EffectsText", 50), slider("Effects", 50, 0, 1),
        row_label("CameraText", -50), slider("Camera", -50, 0.25, 2.5),
        button("Quality", "Picture: full", [(ROOT_PANEL, "SettingsPanel.ToggleQuality")], (-150, -170),
               (300, 84), (0.3, 0.45, 0.8, 1), font=30),
        button("Close", "Close", [(ROOT_PANEL, "SettingsPanel.Close")], (170, -170), (240, 84), font=30),
        button("View3D", "3D view: full", [(ROOT_PANEL, "SettingsPanel.CycleViewScale")], (-150, -265),
               (300, 76), (0.3, 0.45, 0.8, 1), font=30),
    ])
    return obj("Settings", [comp("SettingsPanel", panel="Panel", musicSlider="Panel/Box/Music",
                                 effectsSlider="Panel/Box/Effects", sensitivitySlider="Panel/Box/Camera",
                                 musicText="Panel/Box/MusicText", effectsText="Panel/Box/EffectsText",
                                 sensitivityText="Panel/Box/CameraText", qualityText="Panel/Box/Quality/Label",
                                 viewText="Panel/Box/View3D/Label")],
               [panel("Panel", [box], color=(0, 0, 0, 0.55), sorting=40)])


def placed(right_of_ad):
    """The panel placed in a level: its box right of the ad shown at the screen's left meanwhile."""
    return {"prefab": "SettingsPanel", "name": "Settings",
            "set": {"Panel/Box#RectTransform.anchoredPosition": [right_of_ad, 0]}}


def main(argv=None):
    args = parse_args(__doc__, argv)
    prefab("SettingsPanel", "The settings panel: music and effects volume, camera sensitivity, the picture, the 3D view's resolution.",
           settings(), SCRIPT)


if __name__ == "__main__":
    main()
