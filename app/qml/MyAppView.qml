// The shell under the root view: records the window size for the sizing units, carries the
// theme to the Material controls, mirrors the whole interface for right-to-left languages and
// shows the navigator's stack with the snack bars above it.
import QtQuick
import QtQuick.Controls.Material
import Brenvale.Kit

Item {
    id: shell
    objectName: "appShell"
    Accessible.name: "Brenvale School"

    readonly property bool mirrored: LayoutMirroring.enabled
    LayoutMirroring.enabled: Translations.rightToLeft
    LayoutMirroring.childrenInherit: true

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary

    onWidthChanged: Sizing.setWindowSize(width, height)
    onHeightChanged: Sizing.setWindowSize(width, height)
    Component.onCompleted: Sizing.setWindowSize(width, height)

    Rectangle {
        objectName: "shellBackground"
        anchors.fill: parent
        color: Theme.scaffoldBackground
    }
    NavigatorView {
        anchors.fill: parent
    }
    SnackBarHost {}
}
