// Raised ("elevated"), outlined or text button with the theme's button background in every
// state: enabled, pressed, hovered and disabled alike.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit

Button {
    id: control
    objectName: "themedButton"
    Accessible.name: text
    property string variant: "elevated"
    flat: variant !== "elevated"
    background: Rectangle {
        objectName: "buttonBackground"
        implicitWidth: 64
        implicitHeight: 40
        radius: 4
        color: Theme.buttonBackground
        border.width: control.variant === "outlined" ? 1 : 0
        border.color: Qt.rgba(0, 0, 0, 0.12)
    }
}
