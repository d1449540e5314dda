// What the messages tests share: message answers of the back-end and where they are asked.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace messages_test {

inline constexpr auto kMessagesPath = "/fetch_messages.php";
inline constexpr auto kMarkPath = "/mark_message_as_read.php";

// One message object; image empty: no "image" member.
inline QByteArray message(int id, bool read, const QString& title, const QString& body = "A short body.",
                          const QString& image = {}) {
  QString json = QStringLiteral(R"({"id":%1,"title":"%2","body":"%3","is_read":%4,"created_at":"2026-09-%5 08:00:00")")
                     .arg(id)
                     .arg(title, body, read ? "1" : "0")
                     .arg(10 + id);
  if (!image.isEmpty()) json += QStringLiteral(R"(,"image":"%1")").arg(image);
  return json.toUtf8() + "}";
}
inline QByteArray messagesJson(const QList<QByteArray>& messages) {
  QByteArray json = R"({"messages":[)";
  for (qsizetype i = 0; i < messages.size(); ++i) json += (i ? "," : "") + messages.at(i);
  return json + "]}";
}
// Three messages: 1 unread, 2 read, 3 unread.
inline QByteArray threeMessages() {
  return messagesJson({message(1, false, "Sports day"), message(2, true, "Library books due"),
                       message(3, false, "Museum trip")});
}

// A picture with something to see when it is zoomed: four coloured quarters, a ring and a grid.
inline QByteArray patternPng() {
  QImage image(320, 200, QImage::Format_ARGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, 160, 100, QColor(0x1E, 0x88, 0xE5));
  painter.fillRect(160, 0, 160, 100, QColor(0xFB, 0x8C, 0x00));
  painter.fillRect(0, 100, 160, 100, QColor(0x43, 0xA0, 0x47));
  painter.fillRect(160, 100, 160, 100, QColor(0x8E, 0x24, 0xAA));
  painter.setPen(QPen(Qt::white, 1));
  for (int x = 0; x < 320; x += 20) painter.drawLine(x, 0, x, 200);
  for (int y = 0; y < 200; y += 20) painter.drawLine(0, y, 320, y);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 8));
  painter.drawEllipse(QPoint(160, 100), 60, 60);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace messages_test
