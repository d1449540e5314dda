#include "qml_network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QSslConfiguration>

#include "tls.h"

namespace kit {

namespace {

// Adds the extra certificate authority to every request the engine sends.
class TrustingAccessManager : public QNetworkAccessManager {
public:
  TrustingAccessManager(QSslConfiguration config, QObject* parent)
      : QNetworkAccessManager(parent), m_config(std::move(config)) {}

protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& original, QIODevice* data) override {
    QNetworkRequest request(original);
    if (request.url().scheme() == QLatin1String("https")) request.setSslConfiguration(m_config);
    return QNetworkAccessManager::createRequest(op, request, data);
  }

private:
  QSslConfiguration m_config;
};

class Factory : public QQmlNetworkAccessManagerFactory {
public:
  // Called on the engine's threads (the picture loader has its own).
  QNetworkAccessManager* create(QObject* parent) override {
    return new TrustingAccessManager(trustedSslConfiguration(), parent);
  }
};

}  // namespace

void installQmlNetworkAccess(QQmlEngine* engine) {
  if (!engine || engine->networkAccessManagerFactory()) return;
  // Engines do not own their factory; this one keeps no state, so every engine shares it.
  static Factory factory;
  engine->setNetworkAccessManagerFactory(&factory);
}

}  // namespace kit
