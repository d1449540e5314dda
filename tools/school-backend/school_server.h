// The HTTPS front of the school back-end: the twelve endpoints of the desktop client and the
// media files its records point at, on 127.0.0.1 only.
#pragma once

#include "data_setup.h"
#include "school_database.h"

#include <QHash>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QObject>
#include <QString>

#include <functional>

namespace backend {

class FormFields;

class SchoolServer : public QObject {
public:
  SchoolServer(SchoolDatabase& database, QString mediaDir);

  // Listens on 127.0.0.1:port (0 picks a free port) with TLS; on success port() is the real port.
  bool start(quint16 port, const CertificateFiles& certificate, QString* error);
  [[nodiscard]] quint16 port() const { return m_port; }
  [[nodiscard]] QString baseUrl() const;

private:
  // How an endpoint's failures look, so the client reads them as failures of that call.
  enum class Shape { StatusMessage, ErrorMember };
  using Handler = std::function<QHttpServerResponse(const FormFields&)>;
  struct Endpoint {
    QHttpServerRequest::Method method;
    Shape shape;
    Handler handler;
  };

  void addEndpoints();
  QHttpServerResponse dispatch(const QHttpServerRequest& request);
  QHttpServerResponse serveMedia(const QHttpServerRequest& request, const QString& encodedPath);

  static QHttpServerResponse failure(Shape shape, const QString& message,
                                     QHttpServerResponse::StatusCode status);
  static QHttpServerResponse notFound(Shape shape, const QString& message);
  static QHttpServerResponse databaseFailure(Shape shape);

  SchoolDatabase& m_db;
  QString m_mediaDir;
  QHttpServer m_server;
  QHash<QString, Endpoint> m_endpoints;
  quint16 m_port = 0;
};

}  // namespace backend
