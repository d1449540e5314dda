// Stand-in for the lessons screen of a subject until it is built: an app bar with a way back.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit

ThemedPage {
    id: page
    objectName: "SubjectContentPage"
    Accessible.name: "SubjectContentPage"
    property string subjectName
    property var classId

    header: ToolBar {
        objectName: "subjectContentAppBar"
        background: Rectangle { color: Theme.appBarBackground }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "backButton"
                Accessible.name: "back"
                contentItem: MaterialIcon { name: "arrow_back"; color: Theme.appBarTitleColor }
                onClicked: Navigator.back()
            }
            Item { Layout.fillWidth: true }
        }
    }
}
