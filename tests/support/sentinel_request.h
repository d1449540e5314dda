// The sentinel for "the client made no further request": a request of its own to the back-end
// the client is set to ($BRENVALE_BASE_URL), made now, with the client's own trust. Once the
// server has it, a request the client began earlier has reached the server too.
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <memory>

#include "fake_server.h"
#include "kit/tls.h"

namespace test_support {

inline bool sentinelRequestArrived(const FakeServer& server) {
  const QString path = QStringLiteral("/sentinel");
  const auto sentinels = [&] {
    int n = 0;
    for (const RecordedRequest& r : server.requests()) n += r.path == path;
    return n;
  };
  const int before = sentinels();
  const auto arrived = [&] { return sentinels() > before; };
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(qEnvironmentVariable("BRENVALE_BASE_URL") + path));
  request.setSslConfiguration(kit::trustedSslConfiguration());
  const std::unique_ptr<QNetworkReply> reply(manager.get(request));
  return QTest::qWaitFor(arrived, 10000);
}

}  // namespace test_support
