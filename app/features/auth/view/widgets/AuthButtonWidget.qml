// The look of the login button: a bar in the theme's secondary colour with a soft shadow and its
// text centred. It has no tap action of its own; the screen gives it one.
import QtQuick
import QtQuick.Controls.Material.impl
import Brenvale.Kit

Item {
    id: widget
    objectName: "authButtonWidget"
    Accessible.name: text
    property string text
    implicitHeight: 50

    RectangularGlow {
        // Shadow: secondary at 30 %, blur 11, spread 4, two pixels down.
        objectName: "authButtonShadow"
        x: bar.x - 4
        y: bar.y - 4 + 2
        width: bar.width + 8
        height: bar.height + 8
        glowRadius: 11 / 2
        spread: 0.2
        cornerRadius: 11 + 4 + glowRadius
        color: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, 0.3)
    }
    Rectangle {
        id: bar
        objectName: "authButtonBar"
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        radius: 11
        color: Theme.secondary
        Text {
            objectName: "authButtonText"
            Accessible.ignored: true
            anchors.centerIn: parent
            text: widget.text
            color: Theme.bodySmall.color
            font: Theme.bodySmall.font
        }
    }
}
