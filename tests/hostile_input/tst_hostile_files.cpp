// The two stores opening hostile files from disk: too deep, numbers beyond a double and text the
// parser rejects fail the open with a printed form that names the file but quotes none of it;
// a file with very many keys opens, serves and is written back in linear time.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "hostile.h"
#include "stores/file_store.h"
#include "stores/preferences_store.h"
#include "test_util.h"

using platform::FileStore;
using platform::PreferencesStore;
using test_support::failureOf;
using test_support::runTask;

namespace {
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}
}  // namespace

class HostileFilesTest : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
  void init() {
    PreferencesStore::reset();
    FileStore::reset();
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("BRENVALE_DATA_DIR", m_dir->path().toUtf8());
    qputenv("BRENVALE_DOCUMENTS_DIR", m_dir->path().toUtf8());
  }
  void cleanup() {
    PreferencesStore::reset();
    FileStore::reset();
  }

  void damagedFilesFailTheOpenWithoutQuotingThem_data() {
    QTest::addColumn<bool>("preferences");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("printed");  // before " (<path>)"
    // A stored record before the damage: none of it may reach the printed form.
    const QByteArray secret = "{\"brenvale.student_data\":\"{\\\"email\\\":\\\"lina@brenvale.test\\\"}\",";
    for (const bool preferences : {true, false}) {
      const char* store = preferences ? "preferences " : "file store ";
      QTest::newRow(qPrintable(store + QString("nested 100000 deep")))
          << preferences << R"({"a":)" + hostile::nested(hostile::kDeep) + '}'
          << "FormatException: Nested deeper than 64 levels (at offset 68)";
      QTest::newRow(qPrintable(store + QString("number beyond a double")))
          << preferences << secret + R"("brenvale.n":1e400})" << "FormatException: Number out of range (at offset 75)";
      QTest::newRow(qPrintable(store + QString("cut off after a record")))
          << preferences << secret + "\"brenvale.lang\":\"e" << "FormatException: Unexpected end of input (at offset 80)";
    }
  }
  void damagedFilesFailTheOpenWithoutQuotingThem() {
    QFETCH(bool, preferences);
    QFETCH(QByteArray, content);
    QFETCH(QString, printed);
    const QString path = preferences ? PreferencesStore::filePath() : FileStore::filePath();
    writeFile(path, content);
    const QString failure =
        preferences ? failureOf(PreferencesStore::getInstance()) : failureOf(FileStore::openDefault());
    QCOMPARE(failure, printed + " (" + path + ")");
  }

  void preferencesWithManyKeysOpenAndWriteBack() {
    writeFile(PreferencesStore::filePath(),
              hostile::wideObject(R"("brenvale.lang":"ar","brenvale.k0":"ours","other":[1])"));
    QElapsedTimer timer;
    timer.start();
    PreferencesStore* store = runTask(PreferencesStore::getInstance());
    QCOMPARE(store->getString("lang"), std::optional<QString>("ar"));
    QCOMPARE(store->getString("k0"), std::optional<QString>("ours"));
    QVERIFY(!store->containsKey("k1"));  // another owner's entry, not ours
    runTask(store->setBool("isDarkMode", true));
    // Reading and writing 100000 keys in linear time is well under a second; quadratic, it took
    // seconds for each. The bound only tells the two apart.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    PreferencesStore::reset();
    store = runTask(PreferencesStore::getInstance());
    QCOMPARE(store->getBool("isDarkMode"), std::optional<bool>(true));
    QCOMPARE(store->getString("lang"), std::optional<QString>("ar"));
  }

  void fileStoreWithManyKeysOpensAndWritesBack() {
    writeFile(FileStore::filePath(), hostile::wideObject(R"("isDarkMode":true)"));
    QElapsedTimer timer;
    timer.start();
    FileStore* store = runTask(FileStore::openDefault());
    QCOMPARE(store->readBool("isDarkMode"), std::optional<bool>(true));
    QCOMPARE(store->read("k99999").toLongLong(), 99999);
    runTask(store->write("isDarkMode", false));
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    FileStore::reset();
    QCOMPARE(runTask(FileStore::openDefault())->readBool("isDarkMode"), std::optional<bool>(false));
  }
};

QTEST_GUILESS_MAIN(HostileFilesTest)
#include "tst_hostile_files.moc"
