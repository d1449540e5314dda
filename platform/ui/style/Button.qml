// Raised, flat ("text") and checkable buttons: the theme's button background in every state
// (enabled, pressed, hovered and disabled alike), with Material's ripple, elevation and focus.
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Brenvale.Kit

T.Button {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    topInset: 6
    bottomInset: 6
    padding: 12
    horizontalPadding: padding - 4
    spacing: 6

    Accessible.name: text

    icon.width: 24
    icon.height: 24
    icon.color: contentColor

    // The text stays readable on the one background; a disabled button dims only its text.
    readonly property color contentColor: enabled ? Theme.buttonForeground
        : Qt.rgba(Theme.buttonForeground.r, Theme.buttonForeground.g, Theme.buttonForeground.b, 0.6)

    Material.elevation: flat ? 0 : control.down ? 8 : 2

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display

        icon: control.icon
        text: control.text
        font: control.font
        color: control.contentColor
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: control.Material.buttonHeight

        radius: 2
        color: Theme.buttonBackground

        PaddedRectangle {
            y: parent.height - 4
            width: parent.width
            height: 4
            radius: 2
            topPadding: -2
            clip: true
            visible: control.checkable
            color: control.checked && control.enabled ? Theme.buttonForeground : control.Material.secondaryTextColor
        }

        // The shadow needs shader effects, which the software renderer does not draw.
        layer.enabled: control.enabled && control.Material.elevation > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ElevationEffect {
            elevation: 2
        }

        // Keyboard focus: a ring just outside the button, on the page's own colour.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 4
            color: "transparent"
            visible: control.visualFocus
            border.width: 2
            border.color: Theme.focusRingColor
        }

        Ripple {
            clipRadius: 2
            width: parent.width
            height: parent.height
            pressed: control.pressed
            anchor: control
            active: control.enabled && (control.down || control.visualFocus || control.hovered)
            color: control.Material.rippleColor
        }
    }
}
