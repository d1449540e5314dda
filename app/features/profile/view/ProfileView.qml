// The profile screen: the student's name, e-mail, personal id and class, then the subjects of the
// class, as the registered ProfileController holds them; the loading animation while it loads.
// It only shows: no editing, no refresh.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brenvale.Kit
import Brenvale.App

Page {
    id: page
    objectName: "ProfileView"
    Accessible.name: qsTr("profile")

    // Made while the route is built: registers this visit's controller, which starts the load.
    ProfileScreen {
        id: screen
    }
    readonly property ProfileController controller: screen.controller
    // The registry may take the controller down first when the whole application goes.
    readonly property bool loading: controller ? controller.isLoading : false

    // Shown on top: the keyboard starts here, the first Tab reaches the back arrow.
    StackView.onActivated: forceActiveFocus()

    header: ToolBar {
        objectName: "profileAppBar"
        Accessible.name: qsTr("profile")
        background: Rectangle {
            objectName: "profileAppBarBackground"
            implicitHeight: 56
            color: Theme.secondary
        }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                objectName: "backButton"
                Accessible.name: "Back"
                focusPolicy: Qt.StrongFocus
                contentItem: MaterialIcon { name: "arrow_back"; color: "white" }
                onClicked: Navigator.back()
            }
            Label {
                objectName: "profileTitle"
                Accessible.name: text
                Layout.fillWidth: true
                Layout.leftMargin: 16
                horizontalAlignment: Text.AlignLeft
                text: qsTr("profile")
                color: Theme.appBarTitleColor
                font.family: Theme.appBarTitleFamily
                font.pixelSize: 20
                elide: Text.ElideRight
            }
        }
    }

    LoopingAnimation {
        objectName: "profileLoading"
        Accessible.name: "loading"
        anchors.centerIn: parent
        visible: page.loading
        source: Assets.url("assets/icons/loading2.json")
    }

    Loader {
        objectName: "profileBodyLoader"
        anchors.fill: parent
        active: !page.loading && page.controller !== null
        // Qt 6.4's qmllint sees no id of the file inside a Loader's component, and a Loader there
        // cannot load a bound component: the one reference it cannot check.
        sourceComponent: ProfileBody { controller: page.controller } // qmllint disable unqualified
    }
}
