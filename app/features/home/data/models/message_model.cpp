#include "message_model.h"

#include "json_fields.h"

using namespace json_fields;

Message::Message(qint64 id, QString title, QString body, QString image, bool isRead, QString createdAt, QObject* parent)
    : QObject(parent),
      id(id),
      title(std::move(title)),
      body(std::move(body)),
      image(std::move(image)),
      createdAt(std::move(createdAt)),
      m_isRead(isRead) {}

std::shared_ptr<Message> Message::fromJson(const Json& object) {
  static constexpr const char* kRecord = "Message";
  requireObject(object, kRecord);
  // Members are read in table order so that the first broken one is the one reported.
  auto id = requiredInt(object, kRecord, "id");
  auto title = requiredText(object, kRecord, "title");
  auto body = requiredText(object, kRecord, "body");
  auto image = textOrEmpty(object, kRecord, "image");
  const bool isRead = equalsOne(object, "is_read");
  auto createdAt = requiredText(object, kRecord, "created_at");
  return std::make_shared<Message>(id, std::move(title), std::move(body), std::move(image), isRead,
                                   std::move(createdAt));
}

void Message::setIsRead(bool read) {
  if (m_isRead == read) return;
  m_isRead = read;
  Q_EMIT isReadChanged();
}
