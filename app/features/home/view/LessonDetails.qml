// The expanded part of a lesson card: the "description" heading, the lesson's description and
// the watch button, which runs watch().
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Brenvale.Kit

Item {
    id: root
    required property int cardIndex
    required property string description
    signal watch()
    signal focusReached()
    objectName: "lessonExpanded_" + root.cardIndex
    implicitHeight: details.implicitHeight + 32

    ColumnLayout {
        id: details
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 0

        Label {
            objectName: "lessonDescriptionLabel_" + root.cardIndex
            Layout.fillWidth: true
            text: qsTr("description")
            horizontalAlignment: Text.AlignLeft
            color: "white"
            font.family: Theme.displaySmall.font.family
            font.pixelSize: Theme.displaySmall.font.pixelSize
            font.bold: true
        }
        Item { implicitHeight: 8 }
        Label {
            objectName: "lessonDescription_" + root.cardIndex
            Layout.fillWidth: true
            text: root.description
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            color: Qt.rgba(1, 1, 1, 0.7)
            font: Theme.displaySmall.font
        }
        Item { implicitHeight: 16 }
        Button {
            id: watchButton
            objectName: "watchButton_" + root.cardIndex
            Accessible.name: text
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("watch_video")
            leftPadding: 20
            rightPadding: 20
            topPadding: 12
            bottomPadding: 12
            font: Theme.displaySmall.font
            onActiveFocusChanged: if (activeFocus) root.focusReached()
            onClicked: root.watch()
            // Enter as well as space, like every tappable control.
            Keys.onReturnPressed: root.watch()
            Keys.onEnterPressed: root.watch()
            contentItem: Label {
                text: watchButton.text
                font: watchButton.font
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            // Its own look: the primary colour with rounder corners than other buttons.
            background: Rectangle {
                objectName: "watchButtonBackground_" + root.cardIndex
                radius: 10
                color: watchButton.down ? Qt.darker(Theme.primary, 1.25)
                     : watchButton.hovered ? Qt.lighter(Theme.primary, 1.1) : Theme.primary
                border.width: watchButton.visualFocus ? 2 : 0
                border.color: "white"
                layer.enabled: true
                layer.effect: DropShadow {
                    transparentBorder: true
                    verticalOffset: 2
                    radius: 4
                    samples: 9
                    color: Qt.rgba(0, 0, 0, 0.3)
                }
            }
        }
    }
}
