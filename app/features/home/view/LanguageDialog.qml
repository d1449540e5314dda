// The settings screen's language dialog: its title and the language entries, built anew each
// time it opens with the selection of that moment; the keyboard starts on the selected entry.
import QtQuick
import QtQuick.Controls
import Brenvale.Kit
import Brenvale.App

Dialog {
    id: languageDialog
    required property SettingsPageState pageState
    objectName: "languageDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    title: qsTr("select_language")
    onAboutToShow: {
        const choices = contentItem as Loader
        choices.active = false
        choices.active = true
    }
    onOpened: {
        const choices = (contentItem as Loader).item as LanguageChoices
        if (choices) choices.focusSelected()
    }

    header: Label {
        objectName: "languageDialogTitle"
        Accessible.name: text
        // The dialog lies in the window's overlay, outside the mirrored shell.
        LayoutMirroring.enabled: Translations.rightToLeft
        horizontalAlignment: Text.AlignLeft
        padding: 24
        bottomPadding: 8
        text: languageDialog.title
        color: Theme.bodySmall.color
        font: Theme.bodySmall.font
    }
    contentItem: Loader {
        objectName: "languageChoices"
        active: false
        LayoutMirroring.enabled: Translations.rightToLeft
        LayoutMirroring.childrenInherit: true
        // Qt 6.4's qmllint sees no id of the file inside a Loader's component, and a Loader
        // there cannot load a bound component: the one reference it cannot check.
        sourceComponent: LanguageChoices { pageState: languageDialog.pageState; dialog: languageDialog } // qmllint disable unqualified
    }
}
