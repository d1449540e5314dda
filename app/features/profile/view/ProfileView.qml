// The profile screen: the student's name, e-mail, personal id and class, then the subjects of the
// class, as the registered ProfileController holds them; the loading animation while it loads.
// It only shows: no editing, no refresh.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Brenvale.Kit
import Brenvale.App

ThemedPage {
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
        sourceComponent: Flickable {
            id: scroll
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
                    value: page.controller.studentName // qmllint disable unqualified
                }
                InfoCard {
                    icon: "email"
                    label: qsTr("email")
                    value: page.controller.studentEmail // qmllint disable unqualified
                }
                InfoCard {
                    icon: "perm_identity"
                    label: qsTr("personal_id")
                    value: page.controller.studentPersonalId // qmllint disable unqualified
                }
                InfoCard {
                    icon: "school"
                    label: qsTr("class_name")
                    value: page.controller.className // qmllint disable unqualified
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
                    model: page.controller.subjectNames // qmllint disable unqualified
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
