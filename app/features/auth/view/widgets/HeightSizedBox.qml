// A vertical gap of `height` logical pixels. It spans its column's width: positioners skip items
// without width.
import QtQuick

Item {
    objectName: "heightSizedBox"
    Accessible.ignored: true
    width: parent ? parent.width : 1
    implicitHeight: height
}
