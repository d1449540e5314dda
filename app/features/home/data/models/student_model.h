// The signed-in student as the back-end sends it.
#pragma once

#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>

#include "json_fields.h"

class Student {
  Q_GADGET
  Q_PROPERTY(qint64 studentId MEMBER studentId CONSTANT)
  Q_PROPERTY(QString name MEMBER name CONSTANT)
  Q_PROPERTY(QString email MEMBER email CONSTANT)
  Q_PROPERTY(QString personalId MEMBER personalId CONSTANT)
  Q_PROPERTY(qint64 classId MEMBER classId CONSTANT)
  Q_PROPERTY(QString deviceId MEMBER deviceId CONSTANT)

public:
  // Zero ids and empty texts; Qt needs it to carry the record in a QVariant.
  Student() = default;
  Student(qint64 studentId, QString name, QString email, QString password, QString personalId, qint64 classId,
          QString deviceId);

  // Throws kit::TypeError when a member breaks its reading rule.
  [[nodiscard]] static Student fromJson(const nlohmann::ordered_json& object);
  // The members fromJson reads, in table order, and the record from their values.
  static constexpr json_fields::MemberNames<7> kMembers{"student_id", "name", "email", "password", "personal_id", "class_id", "device_id"};
  [[nodiscard]] static Student fromFields(const json_fields::Fields<7>& fields);
  // "student_id", "name", "email", "password", "personal_id", "class_id", "device_id".
  [[nodiscard]] nlohmann::ordered_json toJson() const;

  qint64 studentId = 0;
  QString name;
  QString email;
  QString password;
  QString personalId;
  qint64 classId = 0;
  QString deviceId;
};
