// The lessons of one subject: the app bar with the subject's name over a body that follows the
// newest lesson request (loading, error, no list, empty list, or the cards). Each card is an
// expandable tile, collapsed at first; its expanded part exists only while it is expanded.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

Page {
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
        // Qt 6.4's qmllint has no 64-bit integer type (no qlonglong among its built-ins).
        classId: page.classId // qmllint disable type
        studentService: page.studentService
    }

    header: ToolBar {
        objectName: "subjectContentAppBar"
        Accessible.name: page.subjectName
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
        readonly property RequestArea area: lessonsState.body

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
            // Qt 6.4's qmllint sees no id of the file inside a Loader's component, and a Loader
            // there cannot load a bound component: the one reference it cannot check.
            sourceComponent: LessonList { pageState: lessonsState } // qmllint disable unqualified
        }
    }
}
