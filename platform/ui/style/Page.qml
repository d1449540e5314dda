// A page on the theme's page background, named by its title for screen readers.
import QtQuick
import QtQuick.Templates as T
import Brenvale.Kit

T.Page {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth,
                            implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    Accessible.name: title

    background: Rectangle {
        objectName: "pageBackground"
        color: Theme.scaffoldBackground
    }
}
