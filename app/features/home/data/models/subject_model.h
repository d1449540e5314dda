// One subject of a class.
#pragma once

#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>

#include "json_fields.h"

class Subject {
  Q_GADGET
  Q_PROPERTY(qint64 subjectId MEMBER subjectId CONSTANT)
  Q_PROPERTY(QString subjectName MEMBER subjectName CONSTANT)
  Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
  // Zero ids and empty texts; Qt needs it to carry the record in a QVariant.
  Subject() = default;
  Subject(qint64 subjectId, QString subjectName, QString icon);

  // Throws kit::TypeError when a member breaks its reading rule.
  [[nodiscard]] static Subject fromJson(const nlohmann::ordered_json& object);
  // The members fromJson reads, in table order, and the record from their values.
  static constexpr json_fields::MemberNames<3> kMembers{"subject_id", "subject_name", "icon"};
  [[nodiscard]] static Subject fromFields(const json_fields::Fields<3>& fields);
  // "subject_id", "subject_name", "icon".
  [[nodiscard]] nlohmann::ordered_json toJson() const;

  qint64 subjectId = 0;
  QString subjectName;
  QString icon;
};
