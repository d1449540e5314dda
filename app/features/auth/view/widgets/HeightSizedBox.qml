// A vertical gap of `height` logical pixels.
import QtQuick

Item {
    objectName: "heightSizedBox"
    Accessible.ignored: true
    implicitWidth: 0
    implicitHeight: height
}
