// The profile's scrolled body: the student's name, e-mail, personal id and class, then the
// subjects of the class, as the given controller holds them. The keyboard scrolls it too.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Brenvale.Kit
import Brenvale.App

Flickable {
    id: scroll
    // The registry may take the controller down first when the whole application goes.
    required property ProfileController controller
    objectName: "profileContent"
    contentWidth: width
    contentHeight: column.implicitHeight + 2 * column.inset
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}
    // The keyboard scrolls the page as well.
    focus: true
    Keys.onUpPressed: scroll.flick(0, 800)
    Keys.onDownPressed: scroll.flick(0, -800)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_PageDown) scroll.contentY = Math.min(scroll.contentY + scroll.height, Math.max(0, scroll.contentHeight - scroll.height))
        else if (event.key === Qt.Key_PageUp) scroll.contentY = Math.max(0, scroll.contentY - scroll.height)
        else return
        event.accepted = true
    }

    Column {
        id: column
        objectName: "profileColumn"
        readonly property real inset: Sizing.shortUnit * 4
        x: inset
        y: inset
        width: scroll.width - 2 * inset

        InfoCard {
            icon: "person"
            label: qsTr("name")
            value: scroll.controller ? scroll.controller.studentName : ""
        }
        InfoCard {
            icon: "email"
            label: qsTr("email")
            value: scroll.controller ? scroll.controller.studentEmail : ""
        }
        InfoCard {
            icon: "perm_identity"
            label: qsTr("personal_id")
            value: scroll.controller ? scroll.controller.studentPersonalId : ""
        }
        InfoCard {
            icon: "school"
            label: qsTr("class_name")
            value: scroll.controller ? scroll.controller.className : ""
        }
        Item {
            objectName: "profileGap"
            width: 1
            height: Sizing.longUnit * 2
        }
        Label {
            objectName: "subjectsHeading"
            Accessible.name: text
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: qsTr("subjects")
            color: Theme.displayMedium.color
            font: Theme.displayMedium.font
        }
        Repeater {
            objectName: "subjectCards"
            model: scroll.controller ? scroll.controller.subjectNames : []
            delegate: InfoCard {
                required property int index
                required property string modelData
                objectName: "subjectCard_" + index
                icon: "book"
                label: modelData
                subject: true
            }
        }
    }

    // A white card (in both themes) holding one row: the icon in a round badge of the secondary
    // colour, the label above the value; a subject card has its name alone.
    component InfoCard: Item {
        id: card
        property string icon
        property string label
        property string value
        property bool subject: false
        objectName: "profileCard_" + icon
        Accessible.role: Accessible.StaticText
        Accessible.name: subject ? label : label + ": " + value
        width: parent ? parent.width : 0
        implicitHeight: face.height + 2 * Sizing.longUnit

        Rectangle {
            id: face
            objectName: card.objectName + "_face"
            x: Sizing.shortUnit * 2
            y: Sizing.longUnit
            width: card.width - 2 * x
            height: Math.max(card.subject ? 56 : 72, texts.implicitHeight + 16)
            radius: 15
            color: "white"
            layer.enabled: true
            layer.effect: DropShadow {
                transparentBorder: true
                verticalOffset: 2
                radius: 6
                samples: 13
                color: "#40000000"
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 16

                Rectangle {
                    objectName: card.objectName + "_badge"
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 20
                    color: Theme.secondary
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: card.icon
                        color: "white"
                    }
                }
                Column {
                    id: texts
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    Label {
                        objectName: card.objectName + "_label"
                        Accessible.name: text
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: card.label
                        color: card.subject ? Theme.bodyMedium.color : Theme.displayMedium.color
                        font: card.subject ? Theme.bodyMedium.font : Theme.displayMedium.font
                    }
                    Label {
                        objectName: card.objectName + "_value"
                        Accessible.name: text
                        visible: !card.subject
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: card.value
                        color: Theme.displaySmall.color
                        font: Theme.displaySmall.font
                    }
                }
            }
        }
    }
}
