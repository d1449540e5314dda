// A picture clipped to rounded corners (radius 8): it covers its box, cropped, never distorted;
// an address that does not load leaves the box empty.
pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects

Image {
    fillMode: Image.PreserveAspectCrop
    asynchronous: true
    layer.enabled: true
    layer.effect: OpacityMask {
        maskSource: pictureMask
    }
    // Drawn only as the mask's shape.
    Rectangle {
        id: pictureMask
        anchors.fill: parent
        radius: 8
        visible: false
    }
}
