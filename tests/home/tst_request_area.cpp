// The area bound to a request: loading until the newest request it follows ends, then its data
// or its failure; older answers and answers after the area is gone are dropped.
#include <QCoroSignal>
#include <QtTest>

#include "kit/failure.h"
#include "kit/request_area.h"

namespace {

// A request that ends when the test says so.
class Pending : public QObject {
  Q_OBJECT
public:
  QCoro::Task<int> task() {
    const auto [value, fail] = co_await qCoro(this, &Pending::end);
    if (fail) throw kit::AppException(QStringLiteral("boom"));
    co_return value;
  }
Q_SIGNALS:
  void end(int value, bool fail);
};

QVariant asVariant(const int& v) { return v; }

// The sentinel: an answer that ends now reaches its own area only after every answer that ended
// before it has been delivered (or dropped) the same way.
bool earlierAnswersDelivered() {
  kit::RequestArea area;
  Pending pending;
  area.follow<int>(pending.task(), asVariant);
  Q_EMIT pending.end(0, false);
  return QTest::qWaitFor([&area] { return area.finished(); }, 5000);
}

}  // namespace

class RequestAreaTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void deliversDataOrFailure_data() {
    QTest::addColumn<bool>("fail");
    QTest::newRow("data") << false;
    QTest::newRow("failure") << true;
  }
  void deliversDataOrFailure() {
    QFETCH(bool, fail);
    kit::RequestArea area;
    Pending pending;
    int values = 0, errors = 0;
    area.follow<int>(pending.task(), asVariant, [&](const int&) { ++values; }, [&](std::exception_ptr) { ++errors; });
    QVERIFY(area.loading());
    Q_EMIT pending.end(5, fail);
    QTRY_VERIFY(!area.loading());
    QCOMPARE(area.failed(), fail);
    QCOMPARE(area.finished(), !fail);
    QCOMPARE(area.errorText(), fail ? QStringLiteral("Exception: boom") : QString());
    QCOMPARE(area.data(), fail ? QVariant() : QVariant(5));
    QCOMPARE(values, fail ? 0 : 1);
    QCOMPARE(errors, fail ? 1 : 0);
  }

  void onlyTheNewestRequestIsShown() {
    kit::RequestArea area;
    Pending older, newer;
    area.follow<int>(older.task(), asVariant);
    area.follow<int>(newer.task(), asVariant);
    Q_EMIT newer.end(2, false);
    QTRY_VERIFY(area.finished());
    Q_EMIT older.end(1, true);
    QVERIFY(earlierAnswersDelivered());
    QVERIFY(area.finished());
    QCOMPARE(area.data(), QVariant(2));
  }

  void anEndedResultPassesThroughLoadingOnceMore() {
    kit::RequestArea first, second;
    Pending pending;
    auto result = first.follow<int>(pending.task(), asVariant);
    Q_EMIT pending.end(3, false);
    QTRY_VERIFY(first.finished());
    QVERIFY(result->done());
    // Following it again (a new build) asks nothing, but shows loading until the next turn.
    second.follow<int>(result, asVariant);
    QVERIFY(second.loading());
    QTRY_VERIFY(second.finished());
    QCOMPARE(second.data(), QVariant(3));
  }

  void anAreaThatIsGoneGetsNothing() {
    auto* area = new kit::RequestArea;
    Pending pending;
    bool called = false;
    area->follow<int>(pending.task(), asVariant, [&](const int&) { called = true; });
    delete area;
    Q_EMIT pending.end(1, false);
    QVERIFY(earlierAnswersDelivered());
    QVERIFY(!called);
  }

  void emptyMeansAFinishedEmptyList() {
    kit::RequestArea area;
    auto list = [](const int& n) {
      QVariantList items;
      for (int i = 0; i < n; ++i) items << i;
      return QVariant(items);
    };
    Pending pending;
    area.follow<int>(pending.task(), list);
    QVERIFY(!area.empty());
    Q_EMIT pending.end(0, false);
    QTRY_VERIFY(area.finished());
    QVERIFY(area.empty());
    Pending more;
    area.follow<int>(more.task(), list);
    Q_EMIT more.end(2, false);
    QTRY_VERIFY(area.finished());
    QVERIFY(!area.empty());
  }
};

QTEST_MAIN(RequestAreaTest)
#include "tst_request_area.moc"
