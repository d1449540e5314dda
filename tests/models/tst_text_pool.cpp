// Texts taken from a pool are ordinary QStrings: the same text as QString::fromUtf8, terminated,
// independent of one another and of the pool once taken.
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "features/home/data/models/text_pool.h"

using json_fields::TextPool;

class TextPoolTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void sameAsFromUtf8_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("ascii, longer than a word") << QByteArray("https://school.example/v/12345.mp4");
    QTest::newRow("arabic") << QByteArray("\xD8\xA7\xD9\x84\xD8\xAF\xD8\xB1\xD8\xB3 12");
    QTest::newRow("ascii then arabic at byte 8") << QByteArray("abcdefgh\xD8\xB1z");
    QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC and \xEF\xBF\xBF");
    QTest::newRow("four bytes: a surrogate pair") << QByteArray("a\xF0\x9F\x98\x80z\xF4\x8F\xBF\xBF");
    QTest::newRow("byte order mark first") << QByteArray("\xEF\xBB\xBFtitle");
    QTest::newRow("two byte order marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFt");
    QTest::newRow("byte order mark alone") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("byte order mark inside") << QByteArray("t\xEF\xBB\xBF");
    QTest::newRow("zero inside") << QByteArray("a\0b", 3);
    // Not well-formed: the pool gives fromUtf8's replacement characters.
    QTest::newRow("lone continuation") << QByteArray("ab\x80");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
    QTest::newRow("cut short") << QByteArray("ok\xE2\x82");
  }
  void sameAsFromUtf8() {
    QFETCH(QByteArray, utf8);
    TextPool pool;
    const QString text = pool.take({utf8.constData(), std::size_t(utf8.size())});
    const QString expected = QString::fromUtf8(utf8.constData(), utf8.size());
    QCOMPARE(text, expected);
    QCOMPARE(text.isNull(), expected.isNull());
    QCOMPARE(text.utf16()[text.size()], u'\0');
  }

  // Many texts across several blocks, one longer than a block's share, all outliving the pool.
  void textsOutliveThePool() {
    std::vector<std::string> sources;
    for (int i = 0; i < 20000; ++i) sources.push_back("lesson " + std::to_string(i) + " \xD8\xB3");
    sources.emplace_back(std::size_t(TextPool::kBlockUnits), 'x');
    sources.emplace_back("after the long one");
    QStringList texts;
    {
      TextPool pool;
      for (const std::string& s : sources) texts << pool.take(s);
    }
    QCOMPARE(texts.size(), qsizetype(sources.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
      QCOMPARE(texts[i], QString::fromStdString(sources[std::size_t(i)]));
      QCOMPARE(texts[i].utf16()[texts[i].size()], u'\0');
    }
  }

  // Changing one text, even the last one left of its block, leaves its neighbours as they were.
  void changedTextDetaches() {
    auto pool = std::make_unique<TextPool>();
    QString first = pool->take("first");
    QString second = pool->take("second");
    QString third = pool->take("third");
    first.append(" changed at length");
    QCOMPARE(second, "second");
    second.prepend(">");
    QCOMPARE(first, "first changed at length");
    QCOMPARE(third, "third");
    pool.reset();
    first.clear();
    second.clear();
    third.append(" and more");
    third[0] = u'T';
    QCOMPARE(third, "Third and more");
  }
};

QTEST_GUILESS_MAIN(TextPoolTest)
#include "tst_text_pool.moc"
