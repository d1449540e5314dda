// Icon buttons of app bars and the video controls: Material's look, with the same keyboard focus
// ring as the other buttons (Material's focus ripple alone is invisible on a dark bar).
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Brenvale.Kit

T.ToolButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    padding: 6
    spacing: 6

    icon.width: 24
    icon.height: 24
    icon.color: !enabled ? Material.hintTextColor : checked || highlighted ? Material.accent : Material.foreground

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display

        icon: control.icon
        text: control.text
        font: control.font
        color: !control.enabled ? control.Material.hintTextColor
            : control.checked || control.highlighted ? control.Material.accent : control.Material.foreground
    }

    background: Item {
        implicitWidth: control.Material.touchTarget
        implicitHeight: control.Material.touchTarget

        Ripple {
            readonly property bool square: control.contentItem.width <= control.contentItem.height

            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            clip: !square
            width: square ? parent.height / 2 : parent.width
            height: square ? parent.height / 2 : parent.height
            pressed: control.pressed
            anchor: control
            active: control.enabled && (control.down || control.visualFocus || control.hovered)
            color: control.Material.rippleColor
        }

        Rectangle {
            objectName: "focusRing"
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height) - 4
            height: width
            radius: width / 2
            color: "transparent"
            visible: control.visualFocus
            border.width: 2
            border.color: Theme.focusRingColor
        }
    }
}
