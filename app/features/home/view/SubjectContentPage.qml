// The lessons of one subject: the app bar with the subject's name over a body that follows the
// newest lesson request (loading, error, no list, empty list, or the cards). Each card is an
// expandable tile, collapsed at first; its expanded part exists only while it is expanded.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

ThemedPage {
    id: page
    objectName: "SubjectContentPage"
    Accessible.name: subjectName

    required property string subjectName
    required property real classId
    required property StudentServiceHandle studentService

    readonly property alias state: lessonsState
    SubjectContentPageState {
        id: lessonsState
        subjectName: page.subjectName
        classId: page.classId // qmllint disable type property signal
        studentService: page.studentService
    }

    header: ToolBar {
        objectName: "subjectContentAppBar"
        Accessible.name: page.subjectName
        Material.elevation: Theme.appBarElevation
        background: Rectangle {
            objectName: "subjectContentAppBarBackground"
            implicitHeight: 56
            color: Theme.secondary
        }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                objectName: "backButton"
                Accessible.name: "back"
                contentItem: MaterialIcon {
                    name: "arrow_back"
                    color: Theme.appBarTitleColor
                }
                onClicked: Navigator.back()
                Keys.onReturnPressed: Navigator.back()
                Keys.onEnterPressed: Navigator.back()
            }
            Label {
                objectName: "subjectContentTitle"
                Accessible.name: text
                Layout.fillWidth: true
                Layout.leftMargin: 16
                text: page.subjectName
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: Theme.appBarTitleColor
                font.family: Theme.appBarTitleFamily
                font.pixelSize: 20
            }
        }
    }

    Item {
        id: body
        objectName: "lessonsBody"
        anchors.fill: parent
        readonly property var area: lessonsState.body

        LoopingAnimation {
            objectName: "lessonsLoading"
            Accessible.name: "loading"
            anchors.centerIn: parent
            visible: body.area.loading
            source: Assets.url("assets/icons/loading2.json")
        }
        Label {
            objectName: "lessonsError"
            Accessible.name: text
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            visible: body.area.failed
            text: "Error: " + body.area.errorText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.onBackground
            font: Theme.bodySmall.font
        }
        LoopingAnimation {
            objectName: "lessonsNoList"
            Accessible.name: "no lessons"
            anchors.centerIn: parent
            visible: body.area.finished && !body.area.data
            source: Assets.url("assets/icons/empty.json")
        }
        Column {
            objectName: "lessonsEmpty"
            anchors.centerIn: parent
            visible: body.area.empty
            spacing: 8
            LoopingAnimation {
                objectName: "lessonsEmptyAnimation"
                Accessible.name: "no lessons"
                anchors.horizontalCenter: parent.horizontalCenter
                source: Assets.url("assets/icons/empty.json")
            }
            Label {
                objectName: "lessonsNoData"
                Accessible.name: text
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("no_data") + " " + page.subjectName
                color: Theme.onBackground
                font: Theme.bodySmall.font
            }
        }
        // A new list for every delivered answer, so cards start collapsed.
        Loader {
            anchors.fill: parent
            active: body.area.finished && !!body.area.data && !body.area.empty
            sourceComponent: lessonList
        }
    }

    Component {
        id: lessonList

        ListView {
            id: list
            objectName: "lessonList"
            Accessible.name: page.subjectName // qmllint disable unqualified
            Accessible.role: Accessible.List
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: body.area.data // qmllint disable unqualified
            // Which cards are open, so a card that scrolls out and back in keeps its look.
            property var openCards: ({})
            ScrollBar.vertical: ScrollBar {}

            delegate: LessonCard {
                required property int index
                required property var modelData
                objectName: "lessonCell_" + index
                width: ListView.view.width
                cardIndex: index
                lesson: modelData
                expanded: list.openCards[index] === true // qmllint disable unqualified
                subtitle: lessonsState.subtitle(qsTr("teacher"), modelData.teacher, modelData.videoDuration) // qmllint disable unqualified
                onToggled: open => list.openCards[index] = open
                onWatch: lessonsState.watch(index) // qmllint disable unqualified
                // Keyboard users reach the cards below the fold one after the other.
                onFocusReached: list.positionViewAtIndex(index, ListView.Contain) // qmllint disable unqualified
            }
        }
    }
}
