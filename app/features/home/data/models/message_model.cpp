/*
 * Builds a shared Message from JSON and tracks its read state. fromJson checks for an object and
 * gathers the six tabled members, fromFields applies each member's rule in table order, and
 * setIsRead changes the one mutable field, emitting isReadChanged only on a real change.
 */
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
  requireObject(object, "Message");
  return fromFields(fieldsOf(object, kMembers));
}

std::shared_ptr<Message> Message::fromFields(const Fields<6>& f) {
  static constexpr const char* kRecord = "Message";
  const auto& n = kMembers;
  // Members are read in table order so that the first broken one is the one reported.
  auto id = requiredInt(f[0], kRecord, n[0]);
  auto title = requiredText(f[1], kRecord, n[1]);
  auto body = requiredText(f[2], kRecord, n[2]);
  // A missing or null image becomes the empty text, which the header treats as no picture.
  auto image = textOrEmpty(f[3], kRecord, n[3]);
  // is_read never throws: only 1 or 1.0 counts as read, while true, "1" or a missing member all
  // give unread.
  const bool isRead = equalsOne(f[4]);
  auto createdAt = requiredText(f[5], kRecord, n[5]);
  return std::make_shared<Message>(id, std::move(title), std::move(body), std::move(image), isRead,
                                   std::move(createdAt));
}

void Message::setIsRead(bool read) {
  // Skips the signal when nothing changes, so bindings on isRead are not re-evaluated needlessly.
  if (m_isRead == read) return;
  m_isRead = read;
  Q_EMIT isReadChanged();
}
