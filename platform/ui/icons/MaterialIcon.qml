// A material icon by its standard name, drawn from the Material Icons font by ligature.
// Icons that point a direction turn round in right-to-left layouts; the others do not.
import QtQuick
import QtQuick.Controls.Material
import Brenvale.Kit

Text {
    id: icon
    objectName: "icon_" + name
    Accessible.name: name
    Accessible.role: Accessible.Graphic
    property string name
    property real size: 24
    readonly property bool directional: ["arrow_back", "arrow_forward", "arrow_back_ios", "arrow_forward_ios",
        "chevron_left", "chevron_right", "navigate_before", "navigate_next", "keyboard_arrow_left",
        "keyboard_arrow_right", "logout", "login", "exit_to_app", "send", "skip_next", "skip_previous",
        "fast_forward", "fast_rewind"].indexOf(name) >= 0
    // Popups (the drawer) lie outside the mirrored shell, so the language decides.
    readonly property bool turned: directional && Translations.rightToLeft

    text: name
    // The text colour around it: the app bar's title colour in a ToolBar, the theme's elsewhere.
    color: Material.foreground
    font.family: "Material Icons"
    font.pixelSize: size
    // A ligature is one glyph; keep the box square whatever the name's length.
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.turned ? -1 : 1
    }
}
