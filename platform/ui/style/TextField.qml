// A single-line input field in the theme's outline (inside the field's edge, rounded corners),
// its placeholder text serving as the label: at rest in the field while it is empty and without
// focus, floating into a gap of the top border otherwise. The border thickens with focus.
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Brenvale.Kit

T.TextField {
    id: control

    readonly property bool labelFloats: activeFocus || length > 0 || preeditText.length > 0

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, label.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    leftPadding: 12
    rightPadding: 12
    topPadding: 16
    bottomPadding: 16

    Accessible.name: placeholderText

    color: enabled ? Material.foreground : Material.hintTextColor
    selectionColor: Theme.inputBorderColor
    selectedTextColor: "white"
    placeholderTextColor: Theme.inputLabelColor
    verticalAlignment: TextInput.AlignVCenter

    cursorDelegate: CursorDelegate { }

    FloatingLabel {
        id: label
        field: control
        text: control.placeholderText
        floating: control.labelFloats
        focused: control.activeFocus
        startPadding: LayoutMirroring.enabled ? control.rightPadding : control.leftPadding
        restingCentre: control.topPadding + (control.height - control.topPadding - control.bottomPadding) / 2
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
