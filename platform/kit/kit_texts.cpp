/*
 * Gives the toolkit controls' accessible names in English or Arabic, chosen anew on every read
 * from the current interface language. A single instance lives for the whole process and is handed
 * to QML, which rereads every property when changed fires on a language switch.
 */
#include "kit_texts.h"

#include <QQmlEngine>

#include "translations.h"

namespace kit {

KitTexts::KitTexts() {
  connect(&Translations::instance(), &Translations::languageChanged, this, &KitTexts::changed);
}

KitTexts& KitTexts::instance() {
  static KitTexts* texts = new KitTexts;
  return *texts;
}

KitTexts* KitTexts::create(QQmlEngine*, QJSEngine*) {
  // The QML engine must not delete the shared instance it receives, so C++ keeps ownership.
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

QString KitTexts::pick(const char* english, const char* arabic) {
  return Translations::instance().language() == QLatin1String("ar") ? QString::fromUtf8(arabic)
                                                                     : QString::fromUtf8(english);
}

QString KitTexts::openMenu() const { return pick("Open navigation menu", "فتح قائمة التنقل"); }
QString KitTexts::closeMenu() const { return pick("Close navigation menu", "إغلاق قائمة التنقل"); }
QString KitTexts::back() const { return pick("Back", "رجوع"); }
QString KitTexts::showPassword() const { return pick("Show password", "إظهار كلمة المرور"); }
QString KitTexts::hidePassword() const { return pick("Hide password", "إخفاء كلمة المرور"); }

}  // namespace kit
