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

            implicitHeight: headerRow.implicitHeight

            RowLayout {
                id: headerRow
                anchors.fill: parent
                spacing: 16
                implicitHeight: Math.max(72, texts.implicitHeight + 16)

                RoundedPicture {
                    objectName: "lessonPicture_" + cell.cardIndex
                    Layout.preferredWidth: 60
                    Layout.preferredHeight: 60
                    Layout.alignment: Qt.AlignVCenter
                    source: cell.lesson.picture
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
            // Qt 6.4's qmllint sees no id of the file inside a Loader's component, and a Loader
            // there cannot load a bound component: the one line it cannot check.
            sourceComponent: LessonDetails { cardIndex: cell.cardIndex; description: cell.lesson.description; onWatch: cell.watch(); onFocusReached: cell.focusReached() } // qmllint disable unqualified
        }
    }
}
