// A material icon by its standard name, drawn from the Material Icons font by ligature.
// Icons that point a direction turn round in right-to-left layouts; the others do not.
// The font is the filled (regular) set only: the separate Outlined, Rounded and Sharp styles are
// not in it, so a name of those styles shows as its own text. Names ending in "_outline" that the
// regular set itself has (person_outline, lock_outline) do draw.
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
    readonly property bool directional: pointsADirection(name)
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
    function pointsADirection(icon: string): bool {
        switch (icon) {
        case "arrow_back": case "arrow_forward": case "arrow_back_ios": case "arrow_forward_ios":
        case "chevron_left": case "chevron_right": case "navigate_before": case "navigate_next":
        case "keyboard_arrow_left": case "keyboard_arrow_right": case "logout": case "login":
        case "exit_to_app": case "send":
            return true
        }
        return false
    }

    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.turned ? -1 : 1
    }
}
