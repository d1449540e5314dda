#include "local_controller.h"


#include "core/prefs.h"
#include "kit/async.h"
#include "kit/translations.h"

void MyLocalController::changeLocale(const QString& languageCode) {
  // The locale is the language alone, without a country: its code is all the kit keeps.
  kit::Translations::instance().setLanguage(languageCode);
  kit::startDetached(prefs().setString(QStringLiteral("lang"), languageCode));
}
