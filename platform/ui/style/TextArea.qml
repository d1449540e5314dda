// A multi-line input field in the theme's outline, with the same floating label as TextField.
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Brenvale.Kit

T.TextArea {
    id: control

    readonly property bool labelFloats: activeFocus || length > 0 || preeditText.length > 0

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding,
                            implicitBackgroundWidth + leftInset + rightInset,
                            label.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding,
                             implicitBackgroundHeight + topInset + bottomInset)

    leftPadding: 12
    rightPadding: 12
    topPadding: 16
    bottomPadding: 16

    Accessible.name: placeholderText

    color: enabled ? Material.foreground : Material.hintTextColor
    selectionColor: Theme.inputBorderColor
    selectedTextColor: "white"
    placeholderTextColor: Theme.inputLabelColor

    cursorDelegate: CursorDelegate { }

    FloatingLabel {
        id: label
        field: control
        text: control.placeholderText
        floating: control.labelFloats
        focused: control.activeFocus
        startPadding: LayoutMirroring.enabled ? control.rightPadding : control.leftPadding
        // At rest on the first line.
        restingCentre: control.topPadding + height / 2
        baseFont: control.font
        restingColor: control.placeholderTextColor
    }

    background: OutlineBorder {
        implicitWidth: 200
        implicitHeight: 56
        borderWidth: control.activeFocus ? 2 * Theme.inputBorderWidth : Theme.inputBorderWidth
        gapStart: label.gapStart
        gapEnd: label.gapEnd
    }
}
