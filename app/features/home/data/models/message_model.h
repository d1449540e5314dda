// One message or notification sent to the student. Shared by reference (MessagePtr): the list,
// its card and the details screen see the same object, so a later isRead change shows everywhere.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

#include "json_fields.h"

// QML knows this type as `Message` through features/home/data/message_type.h.
class Message : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint64 id MEMBER id CONSTANT)
  Q_PROPERTY(QString title MEMBER title CONSTANT)
  Q_PROPERTY(QString body MEMBER body CONSTANT)
  Q_PROPERTY(QString image MEMBER image CONSTANT)
  Q_PROPERTY(bool isRead READ isRead WRITE setIsRead NOTIFY isReadChanged)
  Q_PROPERTY(QString createdAt MEMBER createdAt CONSTANT)

public:
  Message(qint64 id, QString title, QString body, QString image, bool isRead, QString createdAt,
          QObject* parent = nullptr);

  // Throws kit::TypeError when a member breaks its reading rule ("is_read" never does).
  [[nodiscard]] static std::shared_ptr<Message> fromJson(const nlohmann::ordered_json& object);
  // The members fromJson reads, in table order, and the record from their values.
  static constexpr json_fields::MemberNames<6> kMembers{"id", "title", "body", "image", "is_read", "created_at"};
  [[nodiscard]] static std::shared_ptr<Message> fromFields(const json_fields::Fields<6>& fields);

  qint64 id;
  QString title;
  QString body;
  QString image;  // empty: no picture

  [[nodiscard]] bool isRead() const { return m_isRead; }
  void setIsRead(bool read);

  QString createdAt;

Q_SIGNALS:
  void isReadChanged();

private:
  bool m_isRead;
};

using MessagePtr = std::shared_ptr<Message>;
