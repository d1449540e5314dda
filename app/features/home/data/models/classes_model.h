// One school class.
#pragma once

#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>

#include "json_fields.h"

class ClassModel {
  Q_GADGET
  Q_PROPERTY(qint64 classId MEMBER classId CONSTANT)
  Q_PROPERTY(QString className MEMBER className CONSTANT)
  Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
  // Zero ids and empty texts; Qt needs it to carry the record in a QVariant.
  ClassModel() = default;
  ClassModel(qint64 classId, QString className, QString icon);

  // Throws kit::TypeError when a member breaks its reading rule.
  [[nodiscard]] static ClassModel fromJson(const nlohmann::ordered_json& object);
  // The members fromJson reads, in table order, and the record from their values.
  static constexpr json_fields::MemberNames<3> kMembers{"class_id", "class_name", "icon"};
  [[nodiscard]] static ClassModel fromFields(const json_fields::Fields<3>& fields);
  // "class_id", "class_name", "icon".
  [[nodiscard]] nlohmann::ordered_json toJson() const;

  qint64 classId = 0;
  QString className;
  QString icon;
};
