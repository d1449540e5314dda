// The translation table: all 50 keys in both languages, exactly, in order and through QML's
// qsTr; missing keys, unknown languages and "@count".
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include "core/local/local.h"
#include "kit/translations.h"

// Checks that the kit::Translations table built from MyLocal matches translations.json. Each key
// is looked up both through the C++ tr() and through qsTr() in a small QML object compiled on the
// spot. initTestCase loads the expected rows once. Every test function first calls use(), which
// resets the shared singleton, installs MyLocal's per-language table on this test's own QML engine
// and picks a language, so no data row inherits the previous row's language. The count rows also
// check that fill() substitutes a count into a qsTr result.
class TranslationsTest : public QObject {
  Q_OBJECT
  QQmlEngine m_engine;
  // The rows of translations.json in file order, each an object with key, en and ar members.
  QJsonArray m_expected;

  // Compiles a one-property QML object whose text is qsTr(key) and reads that property back, so
  // the lookup goes through whatever use() installed on m_engine. The key is spliced unescaped
  // into a QML string literal. When compiling or creating fails, the component's error text is
  // returned instead, so the comparison fails and shows that text.
  QString qsTr(const QString& key) {
    QQmlComponent c(&m_engine);
    c.setData(("import QtQml\nQtObject { property string text: qsTr(\"" + key + "\") }").toUtf8(), QUrl("qrc:/t/T.qml"));
    // The unique_ptr owns the created object, so it is deleted when the helper returns.
    std::unique_ptr<QObject> o(c.create());
    return o ? o->property("text").toString() : c.errorString();
  }
  void use(const QString& language) {
    auto& t = kit::Translations::instance();
    // Resetting first drops any table and language left by an earlier data row; only then are the
    // table installed and the language chosen.
    t.reset();
    t.install(MyLocal().keys(), &m_engine);
    t.setLanguage(language);
  }

private Q_SLOTS:
  void initTestCase() {
    QFile f(QStringLiteral(TEST_DATA_DIR "/translations.json"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // fromJson gives a null document on a parse error, and its array() is then empty, so the next
    // check also catches a malformed file.
    m_expected = QJsonDocument::fromJson(f.readAll()).array();
    QVERIFY(!m_expected.isEmpty());
  }

  // Compares the keys as ordered lists, so an extra, missing or reordered key fails. It then
  // checks that the table from keys() has exactly two languages and that en and ar each hold as
  // many entries as the file has rows.
  void tableHasExactlyTheseKeysInOrder() {
    const auto rows = MyLocal::rows();
    QStringList keys, expected;
    for (const auto& r : rows) keys << r.key;
    for (const auto& v : m_expected) expected << v.toObject().value("key").toString();
    QCOMPARE(keys, expected);
    const auto table = MyLocal().keys();
    QCOMPARE(QStringList(table.keys()).size(), 2);
    QCOMPARE(table.value("en").size(), expected.size());
    QCOMPARE(table.value("ar").size(), expected.size());
  }

  // Builds two rows per file entry, tagged for example "en welcome" and "ar welcome", each
  // expecting the file's text for that language.
  void everyKeyInBothLanguages_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QFile f(QStringLiteral(TEST_DATA_DIR "/translations.json"));
    f.open(QIODevice::ReadOnly);
    for (const auto& v : QJsonDocument::fromJson(f.readAll()).array()) {
      const QJsonObject row = v.toObject();
      const QString key = row.value("key").toString();
      for (const char* lang : {"en", "ar"})
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, key))) << lang << key << row.value(lang).toString();
    }
  }
  void everyKeyInBothLanguages() {
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, text);
    use(language);
    // Both paths must give the file's text exactly: the direct tr() call and qsTr() through the
    // QML engine.
    QCOMPARE(kit::Translations::instance().tr(key), text);
    QCOMPARE(qsTr(key), text);
  }

  // An unknown key, a language outside the table and a language with a region suffix all fall back
  // to the key itself. The en_US row shows that the language code must match whole, not by its
  // prefix.
  void missingKeysAndUnknownLanguagesShowTheKey_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::newRow("missing en") << "en" << "not_a_key";
    QTest::newRow("missing ar") << "ar" << "not_a_key";
    QTest::newRow("unknown language") << "fr" << "welcome";
    QTest::newRow("region code") << "en_US" << "login";
  }
  void missingKeysAndUnknownLanguagesShowTheKey() {
    QFETCH(QString, language);
    QFETCH(QString, key);
    use(language);
    QCOMPARE(kit::Translations::instance().tr(key), key);
    QCOMPARE(qsTr(key), key);
  }

  // Covers a zero and a plural count in each language, plus a key with no placeholder, where the
  // count is ignored and the text comes back unchanged.
  void countParameter_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en notifications 0") << "en" << "new_notification" << "0" << "You have 0 new notifications";
    QTest::newRow("en messages 3") << "en" << "new_messages" << "3" << "You have 3 new messages";
    QTest::newRow("ar notifications 0") << "ar" << "new_notification" << "0" << "لديك 0 إخطار جديد";
    QTest::newRow("ar messages 3") << "ar" << "new_messages" << "3" << "لديك 3 رسائل جديدة";
    QTest::newRow("no placeholder") << "en" << "no_messages" << "3" << "No messages";
  }
  void countParameter() {
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, count);
    QFETCH(QString, expected);
    use(language);
    // tr() with a parameter map replaces the placeholder. For example, en new_messages with count
    // "3" must read "You have 3 new messages".
    QCOMPARE(kit::Translations::instance().tr(key, {{"count", count}}), expected);
    // The QML form: Translations.fill(qsTr(key), {count: n}).
    QCOMPARE(kit::Translations::instance().fill(qsTr(key), QVariantMap{{"count", count}}), expected);
  }
};

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
