// One lesson of the lessons screen: a raised card in the secondary colour holding an expandable
// tile. The header (picture, title, subtitle) toggles it with a tap, Enter or space; the expanded
// part (description and the watch button) is made only while the card is expanded.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Brenvale.Kit

Item {
    id: cell
    property int cardIndex
    property var lesson
    property string subtitle
    property bool expanded: false
    signal toggled(bool open)
    signal watch()
    signal focusReached()

    implicitHeight: card.height + 16

    // The card's shape with its elevation shadow, behind the content.
    Rectangle {
        objectName: "lessonCardShape_" + cell.cardIndex
        anchors.fill: card
        radius: 15
        color: Theme.secondary
        layer.enabled: true
        layer.effect: DropShadow {
            transparentBorder: true
            verticalOffset: 3
            radius: 10
            samples: 21
            color: Qt.rgba(0, 0, 0, 0.3)
        }
    }

    Column {
        id: card
        objectName: "lessonCard_" + cell.cardIndex
        x: 16
        y: 8
        width: parent.width - 32

        Tappable {
            id: header
            objectName: "lessonHeader_" + cell.cardIndex
            width: parent.width
            radius: 15
            text: cell.lesson.title
            onClicked: {
                cell.expanded = !cell.expanded
                cell.toggled(cell.expanded)
            }
            onActiveFocusChanged: if (activeFocus) cell.focusReached()

            contentItem: RowLayout { // qmllint disable deferred-property-id
                spacing: 16
                implicitHeight: Math.max(72, texts.implicitHeight + 16)

                Image {
                    id: picture
                    objectName: "lessonPicture_" + cell.cardIndex
                    Layout.preferredWidth: 60
                    Layout.preferredHeight: 60
                    Layout.alignment: Qt.AlignVCenter
                    // Covers the square: cropped, never distorted; an address that does not
                    // load leaves the square empty.
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    source: cell.lesson.picture
                    layer.enabled: true
                    layer.effect: OpacityMask {
                        maskSource: pictureMask // qmllint disable unqualified
                    }
                    // Drawn only as the mask's shape.
                    Rectangle {
                        id: pictureMask
                        anchors.fill: parent
                        radius: 8
                        visible: false
                    }
                }
                ColumnLayout {
                    id: texts
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 2
                    Label {
                        objectName: "lessonTitle_" + cell.cardIndex
                        Layout.fillWidth: true
                        text: cell.lesson.title
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: "white"
                        font.family: Theme.displayMedium.font.family
                        font.pixelSize: Theme.displayMedium.font.pixelSize
                        font.bold: true
                    }
                    Label {
                        objectName: "lessonSubtitle_" + cell.cardIndex
                        Layout.fillWidth: true
                        text: cell.subtitle
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: "white"
                        font: Theme.displaySmall.font
                    }
                }
                MaterialIcon {
                    objectName: "lessonExpandIcon_" + cell.cardIndex
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: size
                    Layout.preferredHeight: size
                    Layout.rightMargin: 8
                    name: "expand_more"
                    color: "white"
                    rotation: cell.expanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: 200 } }
                }
            }
        }

        Loader {
            objectName: "lessonExpandedLoader_" + cell.cardIndex
            width: parent.width
            active: cell.expanded
            visible: active
            sourceComponent: Item {
                objectName: "lessonExpanded_" + cell.cardIndex // qmllint disable unqualified
                implicitHeight: details.implicitHeight + 32

                ColumnLayout {
                    id: details
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 0

                    Label {
                        objectName: "lessonDescriptionLabel_" + cell.cardIndex // qmllint disable unqualified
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
                        objectName: "lessonDescription_" + cell.cardIndex // qmllint disable unqualified
                        Layout.fillWidth: true
                        text: cell.lesson.description // qmllint disable unqualified
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font: Theme.displaySmall.font
                    }
                    Item { implicitHeight: 16 }
                    Button {
                        id: watchButton
                        objectName: "watchButton_" + cell.cardIndex // qmllint disable unqualified
                        Accessible.name: text
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("watch_video")
                        leftPadding: 20
                        rightPadding: 20
                        topPadding: 12
                        bottomPadding: 12
                        font: Theme.displaySmall.font
                        onActiveFocusChanged: if (activeFocus) cell.focusReached() // qmllint disable unqualified
                        onClicked: cell.watch() // qmllint disable unqualified
                        // Enter as well as space, like every tappable control.
                        Keys.onReturnPressed: cell.watch() // qmllint disable unqualified
                        Keys.onEnterPressed: cell.watch() // qmllint disable unqualified
                        contentItem: Label {
                            text: watchButton.text
                            font: watchButton.font
                            color: "white"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        // Its own look: the primary colour with rounder corners than other buttons.
                        background: Rectangle {
                            objectName: "watchButtonBackground_" + cell.cardIndex // qmllint disable unqualified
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
        }
    }
}
