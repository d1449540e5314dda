// A single-line field with a hint, an icon before the input, an optional control after it and
// its check's error text below it. The check runs only when its form validates.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit
import Brenvale.App

Item {
    id: formField
    objectName: "inputFormFiled"
    Accessible.ignored: true

    property string hintLabel
    property string fieldIcon
    property int inputKind: Qt.ImhNone
    property bool maskInput: false
    property TextEditingController inputController
    // function(text) -> error text, or an empty text / nothing when the input passes
    property var inputCheck: null
    signal inputChanged(string text)
    // Shown after the input (the field takes it in).
    property Item trailingControl: null
    // The form this field belongs to; it runs validate() when the form is validated.
    property FormKey formKey: null

    // The error text of the last validation, shown until the next one.
    property string errorText: ""
    readonly property alias field: input
    readonly property color errorColor: Qt.rgba(158 / 255, 83 / 255, 83 / 255, 254 / 255)

    implicitHeight: column.implicitHeight

    // Called by the form (it reads the answer as a variant).
    function validate() {
        const check = inputCheck
        const result = check ? check(input.text) : ""
        errorText = result ? result : ""
        return errorText.length === 0
    }

    onFormKeyChanged: if (formKey) formKey.attach(formField)
    onTrailingControlChanged: if (trailingControl) trailingControl.parent = trailing
    Component.onDestruction: if (formKey) formKey.detach(formField)

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 4

        TextField {
            id: input
            objectName: formField.objectName + "_input"
            Accessible.name: formField.hintLabel
            Accessible.description: formField.errorText
            width: parent.width
            text: formField.inputController ? formField.inputController.text : ""
            inputMethodHints: formField.inputKind
            echoMode: formField.maskInput ? TextInput.Password : TextInput.Normal
            passwordCharacter: "*"
            passwordMaskDelay: 0
            // The hint is this field's own (it stays inside while the field is empty); the
            // style's floating label is not used.
            placeholderText: ""
            color: Theme.titleSmall.color
            font: Theme.titleSmall.font
            // Room for the icon before the input and the control after it, on the mirrored sides
            // while the interface runs right to left.
            readonly property bool mirrored: LayoutMirroring.enabled
            readonly property real leadingSpace: 12 + 24 + 12
            readonly property real trailingSpace: formField.trailingControl ? 4 + trailing.width + 4 : 12
            leftPadding: mirrored ? trailingSpace : leadingSpace
            rightPadding: mirrored ? leadingSpace : trailingSpace
            topPadding: 16
            bottomPadding: 16
            selectByMouse: true
            onTextEdited: {
                if (formField.inputController) formField.inputController.text = text
                formField.inputChanged(text)
            }
            background: Rectangle {
                objectName: formField.objectName + "_outline"
                implicitHeight: 56
                color: "transparent"
                radius: 11
                readonly property bool showsError: formField.errorText.length > 0
                border.width: showsError && input.activeFocus ? 2 : 1
                border.color: showsError ? (input.activeFocus ? Theme.error : formField.errorColor) : Theme.secondary
            }
            Text {
                objectName: formField.objectName + "_hint"
                Accessible.ignored: true
                visible: input.length === 0 && input.preeditText.length === 0
                anchors.left: parent.left
                anchors.right: parent.right
                // Start and end as written; mirroring swaps the sides.
                anchors.leftMargin: input.leadingSpace
                anchors.rightMargin: input.trailingSpace
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: formField.hintLabel
                color: Theme.titleSmall.color
                font: Theme.titleSmall.font
            }
            MaterialIcon {
                objectName: formField.objectName + "_icon"
                name: formField.fieldIcon
                color: Theme.secondary
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                id: trailing
                objectName: formField.objectName + "_trailing"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: formField.trailingControl ? formField.trailingControl.implicitWidth : 0
                height: formField.trailingControl ? formField.trailingControl.implicitHeight : 0
            }
        }
        Text {
            objectName: formField.objectName + "_error"
            Accessible.name: text
            visible: formField.errorText.length > 0
            width: parent.width
            leftPadding: 12
            text: formField.errorText
            color: formField.errorColor
            font: Theme.titleSmall.font
            wrapMode: Text.Wrap
        }
    }
}
