// The label of an input field: at rest inside the field where the text goes, or floating in the
// gap of the top border while the field has focus or text. Aligned to the start side.
import QtQuick
import Brenvale.Kit

Text {
    id: label
    objectName: field.objectName + "_label"

    required property Item field
    required property bool floating
    required property bool focused
    required property real startPadding
    required property real restingCentre
    required property font baseFont
    required property color restingColor
    readonly property bool mirrored: LayoutMirroring.enabled

    // The opening in the border: the label's width and the theme's gap on both sides.
    readonly property real gapStart: floating && text.length > 0 ? x - Theme.inputLabelGap : 0
    readonly property real gapEnd: floating && text.length > 0 ? x + width + Theme.inputLabelGap : 0

    font.family: baseFont.family
    font.pixelSize: floating ? 12 : (baseFont.pixelSize > 0 ? baseFont.pixelSize : 16)
    color: floating && focused ? Theme.inputBorderColor : restingColor
    elide: Text.ElideRight
    width: Math.min(implicitWidth, field.width - 2 * startPadding)
    x: mirrored ? field.width - startPadding - width : startPadding
    y: floating ? -height / 2 : restingCentre - height / 2
}
