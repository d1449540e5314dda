// Input field with the theme's outlined border (inside the field's edge, rounded corners) and
// a label that floats into a gap of the top border when the field has focus or text.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit

TextField {
    id: field
    objectName: "themedTextField"
    Accessible.name: labelText
    property string labelText
    readonly property bool labelFloating: activeFocus || text.length > 0
    leftPadding: 12
    rightPadding: 12
    topPadding: 16
    bottomPadding: 16
    placeholderText: ""
    background: Rectangle {
        objectName: "inputBorder"
        implicitWidth: 200
        implicitHeight: 56
        color: "transparent"
        radius: Theme.inputBorderRadius
        border.width: Theme.inputBorderWidth
        border.color: Theme.inputBorderColor
    }
    Rectangle {
        // The gap in the border behind a floating label.
        visible: field.labelFloating && field.labelText.length > 0
        anchors.left: label.left
        anchors.leftMargin: -Theme.inputLabelGap
        y: 0
        width: label.width + 2 * Theme.inputLabelGap
        height: Theme.inputBorderWidth
        color: Theme.scaffoldBackground
    }
    Text {
        id: label
        objectName: "inputLabel"
        Accessible.name: text
        text: field.labelText
        anchors.left: parent.left
        anchors.leftMargin: field.leftPadding
        y: field.labelFloating ? -height / 2 : (field.height - height) / 2
        font.family: "cairo"
        font.pixelSize: field.labelFloating ? 12 : 16
        color: field.labelFloating ? Theme.inputBorderColor : Qt.rgba(0, 0, 0, 0.6)
    }
}
