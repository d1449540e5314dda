// A page on the theme's page background.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit

Page {
    objectName: "themedPage"
    Accessible.name: title
    background: Rectangle {
        objectName: "pageBackground"
        color: Theme.scaffoldBackground
    }
}
