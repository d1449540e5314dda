// The theme's app bar: its background, no elevation, 56 pixels high. Labels, icons and tool
// buttons inside take the title's colour and family.
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Brenvale.Kit

T.ToolBar {
    id: control

    Material.elevation: Theme.appBarElevation
    Material.foreground: Theme.appBarTitleColor
    font.family: Theme.appBarTitleFamily

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    spacing: 16

    background: Rectangle {
        implicitHeight: 56
        color: Theme.appBarBackground

        layer.enabled: control.Material.elevation > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ElevationEffect {
            elevation: Math.round(Theme.appBarElevation)
            fullWidth: true
        }
    }
}
