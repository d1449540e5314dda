// The preferences store and the small file store: typed reads, write-then-read, background
// persistence in order, restarts, damaged files and write failures.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoroTask>

#include "kit/failure.h"
#include "stores/file_store.h"
#include "stores/preferences_store.h"

using platform::FileStore;
using platform::PreferencesStore;

namespace {
// Runs a task to its end on the event loop; gives the printed failure, or empty on success.
template <class T>
QString finish(QCoro::Task<T>&& task, T* out = nullptr) {
  // qWaitFor polls this flag below. runner sets it after the task ends, whether the task returned
  // or threw.
  bool done = false;
  QString failure;
  // Every exception is caught and turned into its printed form, so the caller compares failures as
  // plain strings.
  auto runner = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
      } else {
        // out is written only on success. On a failure it keeps what the caller set, which is
        // nullptr in the open helpers.
        T value = co_await std::move(task);
        if (out) *out = value;
      }
    } catch (...) {
      failure = kit::printedForm(std::current_exception());
    }
    done = true;
  };
  // The runner's task is kept in r for the whole wait.
  auto r = runner();
  // qWaitFor spins the event loop for up to 5000 ms. "timed out" tells a hung task apart from one
  // that failed.
  if (!QTest::qWaitFor([&] { return done; }, 5000)) return QStringLiteral("timed out");
  return failure;
}
// For void tasks out stays null and only the failure string comes back.
QString finishVoid(QCoro::Task<>&& task) { return finish<void>(std::move(task)); }

QJsonObject readFile(const QString& path) {
  QFile f(path);
  // A file that is missing or cannot be opened reads as an empty object, so contains() is false.
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Bytes that are not a JSON object also give an empty object, because fromJson returns a null
  // document.
  return QJsonDocument::fromJson(f.readAll()).object();
}
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // QVERIFY here records the failure but returns only from this helper; the calling test carries
  // on.
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}
QString thrown(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    return kit::printedForm(std::current_exception());
  }
  // An empty string means nothing was thrown.
  return {};
}
}  // namespace

// Each test points the data and documents folders at a fresh subfolder of one temporary folder and
// resets both stores, so every test starts without files or instances.
class StoresTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  int m_run = 0;

  PreferencesStore* openPrefs(QString* failure = nullptr) {
    PreferencesStore* store = nullptr;
    // Returns null on failure, with the printed failure in *failure when asked for.
    const QString f = finish(PreferencesStore::getInstance(), &store);
    if (failure) *failure = f;
    return store;
  }
  FileStore* openFileStore(QString* failure = nullptr) {
    FileStore* store = nullptr;
    const QString f = finish(FileStore::openDefault(), &store);
    if (failure) *failure = f;
    return store;
  }
  // Both paths come from the stores themselves, so they follow whatever folders init set.
  QString prefsPath() const { return PreferencesStore::filePath(); }
  QString storePath() const { return FileStore::filePath(); }

private Q_SLOTS:
  void init() {
    QVERIFY(m_dir.isValid());
    // m_run numbers the folders data-1, data-2 and so on, so no test sees another's files.
    const QString data = m_dir.filePath(QStringLiteral("data-") + QString::number(++m_run));
    qputenv("BRENVALE_DATA_DIR", data.toUtf8());
    qputenv("BRENVALE_DOCUMENTS_DIR", (data + QStringLiteral("-docs")).toUtf8());
    // Both stores are reset after the environment changes, so their next open uses the new
    // folders.
    PreferencesStore::reset();
    FileStore::reset();
  }

  void preferencesAreOneInstance() {
    PreferencesStore* a = openPrefs();
    PreferencesStore* b = openPrefs();
    QVERIFY(a);
    QCOMPARE(a, b);
  }

  void typedReads_data() {
    QTest::addColumn<QByteArray>("stored");  // JSON value as kept in the file
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("expected");  // the value read, or the type error
    QTest::newRow("bool as bool") << QByteArray("true") << "bool" << "true";
    QTest::newRow("bool as text") << QByteArray("false") << "string"
                                  << "type 'bool' is not a subtype of type 'String?' in type cast";
    QTest::newRow("text as bool") << QByteArray("\"yes\"") << "bool"
                                  << "type 'String' is not a subtype of type 'bool?' in type cast";
    QTest::newRow("int as int") << QByteArray("42") << "int" << "42";
    QTest::newRow("real as int") << QByteArray("5.5") << "int"
                                 << "type 'double' is not a subtype of type 'int?' in type cast";
    QTest::newRow("int as text") << QByteArray("7") << "string"
                                 << "type 'int' is not a subtype of type 'String?' in type cast";
    QTest::newRow("text as int") << QByteArray("\"7\"") << "int"
                                 << "type 'String' is not a subtype of type 'int?' in type cast";
    QTest::newRow("text as text") << QByteArray("\"ar\"") << "string" << "ar";
    QTest::newRow("int as bool") << QByteArray("1") << "bool"
                                 << "type 'int' is not a subtype of type 'bool?' in type cast";
  }
  void typedReads() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, reader);
    QFETCH(QString, expected);
    QDir().mkpath(QFileInfo(prefsPath()).absolutePath());
    // The stored key carries the prefix the store adds, so the store reads it back as "key".
    writeFile(prefsPath(), "{\"brenvale.key\": " + stored + "}");
    PreferencesStore* store = openPrefs();
    QVERIFY(store);
    QString got;
    const QString error = thrown([&] {
      // value() on the optional is checked for presence. A type mismatch throws a type error,
      // whose printed form is then compared in place of the value.
      if (reader == "bool") got = store->getBool("key").value() ? "true" : "false";
      if (reader == "int") got = QString::number(store->getInt("key").value());
      if (reader == "string") got = store->getString("key").value();
    });
    // When something was thrown, the error text is compared instead of the value.
    QCOMPARE(error.isEmpty() ? got : error, expected);
  }

  void absentKeysGiveNothing() {
    PreferencesStore* store = openPrefs();
    // Absent keys give empty optionals, not type errors.
    QVERIFY(!store->getBool("missing"));
    QVERIFY(!store->getInt("missing"));
    QVERIFY(!store->getString("missing"));
    QVERIFY(!store->containsKey("missing"));
  }

  void writeIsReadAtOnceAndReachesDiskLater() {
    PreferencesStore* store = openPrefs();
    bool done = false;
    // A named closure: the coroutine refers to its captures while it is suspended.
    auto watch = [&]() -> QCoro::Task<> {
      co_await store->setString("lang", "ar");
      done = true;
    };
    // The write starts as soon as it is called, so by the next line the value is already in
    // memory.
    auto watcher = watch();
    // Memory changed at once, the file not yet.
    QCOMPARE(store->getString("lang").value(), QStringLiteral("ar"));
    QVERIFY(!done);
    // The file has not been written yet, because the disk write waits for the event loop.
    QVERIFY(!readFile(prefsPath()).contains("brenvale.lang"));
    QTRY_VERIFY(done);
    // Once the task completed, the value is on disk, under the prefix, with its JSON type.
    const QJsonObject file = readFile(prefsPath());
    QCOMPARE(file.value("brenvale.lang").toString(), QStringLiteral("ar"));
  }

  void valuesKeepTheirTypesOnDiskAndAcrossRestart() {
    PreferencesStore* store = openPrefs();
    // Each write is awaited to the end, so all three values are on disk before the reset.
    QCOMPARE(finishVoid(store->setBool("isDarkMode", false)), QString());
    QCOMPARE(finishVoid(store->setInt("student_id", 12)), QString());
    QCOMPARE(finishVoid(store->setString("name", "Lina")), QString());
    // Dropping the instance makes the next open read the file, the same as a restart.
    PreferencesStore::reset();
    PreferencesStore* again = openPrefs();
    QVERIFY(again != nullptr);
    // A stored false comes back as false, not as absent.
    QCOMPARE(again->getBool("isDarkMode"), std::optional<bool>(false));
    QCOMPARE(again->getInt("student_id"), std::optional<qint64>(12));
    QCOMPARE(again->getString("name"), std::optional<QString>("Lina"));
  }

  void removeTakesTheKeyAwayInMemoryAndOnDisk() {
    PreferencesStore* store = openPrefs();
    QCOMPARE(finishVoid(store->setInt("student_id", 3)), QString());
    // The removal is held unawaited: memory drops the key at once, and the file changes only once
    // the task is finished.
    auto removal = store->remove("student_id");
    QVERIFY(!store->containsKey("student_id"));
    QCOMPARE(finishVoid(std::move(removal)), QString());
    QVERIFY(!readFile(prefsPath()).contains("brenvale.student_id"));
  }

  void laterWritesAreNeverOvertaken() {
    PreferencesStore* store = openPrefs();
    // Unawaited writes in one turn, then another in a later turn: the file ends with the last.
    auto a = store->setString("lang", "en");
    auto b = store->setString("lang", "ar");
    auto c = store->setInt("class_id", 1);
    // The tasks finish in the order a, d, b, c, yet the file ends with "fr": writes reach the disk
    // in the order they were started, not the order they are awaited.
    QCOMPARE(finishVoid(std::move(a)), QString());
    auto d = store->setString("lang", "fr");
    QCOMPARE(finishVoid(std::move(d)), QString());
    QCOMPARE(finishVoid(std::move(b)), QString());
    QCOMPARE(finishVoid(std::move(c)), QString());
    const QJsonObject file = readFile(prefsPath());
    QCOMPARE(file.value("brenvale.lang").toString(), QStringLiteral("fr"));
    QCOMPARE(file.value("brenvale.class_id").toInt(), 1);
  }

  void entriesOfOtherOwnersAreKept() {
    QDir().mkpath(QFileInfo(prefsPath()).absolutePath());
    writeFile(prefsPath(), "{\"other.setting\": 5, \"brenvale.lang\": \"en\"}");
    PreferencesStore* store = openPrefs();
    // Entries without the store's prefix are not visible as keys, yet the next write keeps them in
    // the file.
    QVERIFY(!store->containsKey("other.setting"));
    QCOMPARE(finishVoid(store->setBool("isDarkMode", true)), QString());
    const QJsonObject file = readFile(prefsPath());
    QCOMPARE(file.value("other.setting").toInt(), 5);
    QCOMPARE(file.value("brenvale.isDarkMode").toBool(), true);
  }

  void damagedPreferencesFileFailsTheOpen_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("cut off mid-write") << QByteArray("{\"brenvale.lang\": \"a");
    QTest::newRow("not an object") << QByteArray("[1, 2]");
    QTest::newRow("garbage") << QByteArray("\x00\x01\xff", 3);
  }
  void damagedPreferencesFileFailsTheOpen() {
    QFETCH(QByteArray, content);
    QDir().mkpath(QFileInfo(prefsPath()).absolutePath());
    writeFile(prefsPath(), content);
    QString failure;
    // The open fails and no store is given out.
    QVERIFY(!openPrefs(&failure));
    QVERIFY2(failure.startsWith("FormatException: "), qPrintable(failure));
    // The damaged file is left as it was for the user to inspect; nothing was overwritten.
    QFile f(prefsPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The damaged bytes are still there, unchanged.
    QCOMPARE(f.readAll(), content);
  }

  void writeFailureReachesTheWaiterAndMemoryKeepsTheValue() {
    // The data folder lies below a plain file, so it can never be created.
    const QString blocker = m_dir.filePath("blocker");
    writeFile(blocker, "x");
    qputenv("BRENVALE_DATA_DIR", (blocker + "/prefs").toUtf8());
    PreferencesStore* store = openPrefs();
    // The open still succeeds, because there is no file to read yet.
    QVERIFY(store);
    const QString failure = finishVoid(store->setString("lang", "ar"));
    QVERIFY2(failure.startsWith("FileSystemException: "), qPrintable(failure));
    // The failed write reaches the waiter, but memory keeps the new value.
    QCOMPARE(store->getString("lang").value(), QStringLiteral("ar"));
  }

  // ---- small file store

  void fileStoreReadsWritesAndKeepsABackup() {
    FileStore* store = openFileStore();
    QVERIFY(store);
    // A successful open makes this store the default container.
    QCOMPARE(FileStore::defaultContainer(), store);
    QVERIFY(!store->read("isDarkMode").isValid());
    QVERIFY(!store->readBool("isDarkMode"));
    auto write = store->write("isDarkMode", true);
    QCOMPARE(store->readBool("isDarkMode"), std::optional<bool>(true));  // before the file
    // The read above came from memory, before the main file existed.
    QVERIFY(!QFile::exists(storePath()));
    QCOMPARE(finishVoid(std::move(write)), QString());
    QCOMPARE(readFile(storePath()).value("isDarkMode").toBool(), true);
    // The backup file gets the same content as the main file.
    QCOMPARE(readFile(storePath() + ".bak").value("isDarkMode").toBool(), true);
    FileStore::reset();
    // A fresh instance reads the value back from disk.
    QCOMPARE(openFileStore()->readBool("isDarkMode"), std::optional<bool>(true));
  }

  void fileStoreTypedReadOfAnotherTypeFails() {
    FileStore* store = openFileStore();
    QCOMPARE(finishVoid(store->write("isDarkMode", QStringLiteral("yes"))), QString());
    // A typed read of another type throws the type error, while the untyped read on the next line
    // still returns the raw value.
    QCOMPARE(thrown([&] { (void)store->readBool("isDarkMode"); }),
             QStringLiteral("type 'String' is not a subtype of type 'bool?' in type cast"));
    QCOMPARE(store->read("isDarkMode").toString(), QStringLiteral("yes"));
  }

  void fileStoreRecoversFromADamagedFile_data() {
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<QByteArray>("backup");  // empty: no backup file
    QTest::addColumn<QString>("expected");   // "true"/"false"/"absent" or "fails"
    QTest::newRow("main cut off, backup good") << QByteArray("{\"isDarkMode\": tr") << QByteArray("{\"isDarkMode\": true}") << "true";
    QTest::newRow("main missing, backup good") << QByteArray() << QByteArray("{\"isDarkMode\": true}") << "true";
    QTest::newRow("main good, backup cut off") << QByteArray("{\"isDarkMode\": false}") << QByteArray("{\"is") << "false";
    QTest::newRow("both damaged") << QByteArray("{") << QByteArray("[") << "fails";
    QTest::newRow("main damaged, no backup") << QByteArray("{\"a\"") << QByteArray() << "fails";
    QTest::newRow("neither exists") << QByteArray() << QByteArray() << "absent";
  }
  void fileStoreRecoversFromADamagedFile() {
    QFETCH(QByteArray, main);
    QFETCH(QByteArray, backup);
    QFETCH(QString, expected);
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    // An empty column means that file is not written at all.
    if (!main.isEmpty()) writeFile(storePath(), main);
    if (!backup.isEmpty()) writeFile(storePath() + ".bak", backup);
    QString failure;
    FileStore* store = openFileStore(&failure);
    if (expected == "fails") {
      QVERIFY(!store);
      QVERIFY2(failure.startsWith("FormatException: "), qPrintable(failure));
      // A failed open leaves no default container.
      QVERIFY(!FileStore::defaultContainer());
      return;
    }
    QVERIFY2(store, qPrintable(failure));
    const auto value = store->readBool("isDarkMode");
    // Maps the optional onto the table's words: a value gives "true" or "false", and nothing gives
    // "absent".
    QCOMPARE(value ? (*value ? "true" : "false") : "absent", expected);
    // The next write repairs both copies.
    QCOMPARE(finishVoid(store->write("k", 1)), QString());
    QCOMPARE(readFile(storePath()).value("k").toInt(), 1);
    QCOMPARE(readFile(storePath() + ".bak").value("k").toInt(), 1);
  }
};

// No windows are needed, but the event loop still has to run the store tasks.
QTEST_GUILESS_MAIN(StoresTest)
#include "tst_stores.moc"
