/*
 * Serves texts from a language table both to Qt's translation lookup and to direct calls. install
 * stores the table and installs one Translator, which reads the owner's current table and language
 * on every lookup. setLanguage therefore only sets the language and layout direction and
 * retranslates the engine. reset removes and deletes the translator and forgets the table,
 * language and engine.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>

namespace kit {

// Answers every lookup from the table, whatever the context; an empty answer makes Qt show
// the source text, which is the key.
class Translations::Translator : public QTranslator {
public:
  explicit Translator(const Translations* owner) : m_owner(owner) {}
  QString translate(const char*, const char* sourceText, const char*, int) const override {
    const QString key = QString::fromUtf8(sourceText);
    const auto lang = m_owner->m_table.constFind(m_owner->m_language);
    // When there is no table for the language the answer is empty, so Qt falls back to the key.
    if (lang == m_owner->m_table.constEnd()) return {};
    return lang->value(key);
  }
  bool isEmpty() const override { return false; }

private:
  const Translations* m_owner;
};

Translations& Translations::instance() {
  static Translations* translations = new Translations;
  return *translations;
}

Translations* Translations::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

void Translations::install(TranslationTable table, QQmlEngine* qmlEngine) {
  m_table = std::move(table);
  m_engine = qmlEngine;
  // A second install reuses the installed translator, which already reads the new table through
  // its owner.
  if (!m_translator) {
    m_translator = new Translator(this);
    QCoreApplication::installTranslator(m_translator);
  }
  m_installed = true;
}

bool Translations::isRightToLeft(const QString& languageCode) {
  // An unknown or empty code gives the C locale, which is left to right.
  return QLocale(languageCode).textDirection() == Qt::RightToLeft;
}

void Translations::setLanguage(const QString& languageCode) {
  m_language = languageCode;
  // The layout direction follows the new language when a GUI application runs; for example, code
  // "ar" gives right to left.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    app->setLayoutDirection(rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  if (m_engine) m_engine->retranslate();
  Q_EMIT languageChanged();
}

QString Translations::tr(const QString& key) const {
  const auto lang = m_table.constFind(m_language);
  if (lang == m_table.constEnd()) return key;
  const auto text = lang->constFind(key);
  return text == lang->constEnd() ? key : *text;
}

QString Translations::tr(const QString& key, const Parameters& params) const { return fill(tr(key), params); }

QString Translations::fill(QString text, const Parameters& params) {
  // Each name is prefixed with @ and every occurrence is replaced, in list order; for example,
  // "@count new" with count=3 gives "3 new".
  for (const auto& [name, value] : params) text.replace(QLatin1Char('@') + name, value);
  return text;
}

QString Translations::fill(const QString& text, const QVariantMap& params) const {
  Parameters list;
  // QVariantMap iterates in key order, so the QML form replaces parameters alphabetically by name.
  for (auto it = params.constBegin(); it != params.constEnd(); ++it) list.append({it.key(), it.value().toString()});
  return fill(text, list);
}

void Translations::reset() {
  if (m_translator) {
    QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
    m_translator = nullptr;
  }
  m_table.clear();
  m_language.clear();
  m_installed = false;
  m_engine = nullptr;
}

}  // namespace kit
