// The entries of the language dialog: English and Arabic as radio entries (fixed words, not
// translations). Choosing another language changes it and closes the dialog; the entry already
// selected stays as it is.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Brenvale.Kit
import Brenvale.App

Column {
    id: choices
    required property SettingsPageState pageState
    required property T.Popup dialog

    function focusSelected() {
        (english.checked ? english : arabic).forceActiveFocus(Qt.TabFocusReason)
    }

    LanguageChoice {
        id: english
        objectName: "languageChoice_en"
        text: "English"
        value: "en"
    }
    LanguageChoice {
        id: arabic
        objectName: "languageChoice_ar"
        text: "العربية"
        value: "ar"
    }

    component LanguageChoice: RadioButton {
        id: choice
        property string value
        width: 240
        Accessible.name: text
        checked: choices.pageState.selectedLanguage === value
        font: Theme.titleMedium.font
        Keys.onReturnPressed: if (!checked) { toggle(); toggled() }
        Keys.onEnterPressed: if (!checked) { toggle(); toggled() }
        onToggled: {
            if (!checked) return
            choices.pageState._changeLanguage(value)
            choices.dialog.close()
        }
        contentItem: Label {
            Accessible.ignored: true
            leftPadding: choice.indicator && !choice.mirrored ? choice.indicator.width + choice.spacing : 0
            rightPadding: choice.indicator && choice.mirrored ? choice.indicator.width + choice.spacing : 0
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            text: choice.text
            color: Theme.titleMedium.color
            font: choice.font
        }
    }
}
