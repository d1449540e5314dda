// An area of a screen bound to a request: it shows loading, a failure or the data of the newest
// request it follows; answers of older requests, and answers that come after the area is gone,
// are dropped. A SharedResult is one started request that several areas (or successive builds of
// one area) can follow without asking again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "failure.h"

namespace kit {

// The outcome of one started request, kept for everyone who follows it.
template <class T>
class SharedResult : public std::enable_shared_from_this<SharedResult<T>> {
public:
  // Starts task at once; it runs to its end whether or not anybody still follows it.
  static std::shared_ptr<SharedResult> start(QCoro::Task<T> task) {
    auto result = std::shared_ptr<SharedResult>(new SharedResult);
    run(result, std::move(task));
    return result;
  }

  [[nodiscard]] bool done() const { return m_done; }
  [[nodiscard]] const std::optional<T>& value() const { return m_value; }
  [[nodiscard]] std::exception_ptr error() const { return m_error; }

  // Runs callback once the request has ended (right away when it has).
  void whenDone(std::function<void()> callback) {
    if (m_done) {
      callback();
      return;
    }
    m_waiting.push_back(std::move(callback));
  }

private:
  SharedResult() = default;

  static QCoro::Task<> run(std::shared_ptr<SharedResult> self, QCoro::Task<T> task) {
    try {
      self->m_value.emplace(co_await std::move(task));
    } catch (...) {
      self->m_error = std::current_exception();
    }
    self->m_done = true;
    auto waiting = std::move(self->m_waiting);
    for (auto& callback : waiting) callback();
  }

  bool m_done = false;
  std::optional<T> m_value;
  std::exception_ptr m_error;
  std::vector<std::function<void()>> m_waiting;
};

class RequestArea : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by screen states")
  Q_PROPERTY(Status status READ status NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(bool finished READ finished NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(QVariant data READ data NOTIFY changed)
  Q_PROPERTY(int generation READ generation NOTIFY changed)
public:
  enum Status { Idle, Loading, Failed, Finished };
  Q_ENUM(Status)

  using QObject::QObject;

  // Follows result from now on (the area shows loading until it is delivered). The outcome is
  // always delivered from the event loop, also when result has ended already, so an area that
  // is built again passes through its loading look once. present turns the value into what the
  // view binds to (a list gives the empty flag); onValue and onError run on delivery only.
  template <class T>
  void follow(std::shared_ptr<SharedResult<T>> result, std::function<QVariant(const T&)> present,
              std::function<void(const T&)> onValue = {}, std::function<void(std::exception_ptr)> onError = {}) {
    const int generation = begin();
    QPointer<RequestArea> self(this);
    result->whenDone([self, generation, result, present = std::move(present), onValue = std::move(onValue),
                      onError = std::move(onError)] {
      if (!self) return;
      // Queued on the area: a deleted area never sees it.
      QTimer::singleShot(0, self.data(), [self, generation, result, present, onValue, onError] {
        if (!self || self->m_generation != generation) return;  // a newer request took over
        if (result->error()) {
          self->deliverFailure(printedForm(result->error()));
          if (onError) onError(result->error());
        } else {
          self->deliverValue(present(*result->value()));
          if (onValue) onValue(*result->value());
        }
      });
    });
  }
  // Starts task and follows it.
  template <class T>
  std::shared_ptr<SharedResult<T>> follow(QCoro::Task<T> task, std::function<QVariant(const T&)> present,
                                          std::function<void(const T&)> onValue = {},
                                          std::function<void(std::exception_ptr)> onError = {}) {
    auto result = SharedResult<T>::start(std::move(task));
    follow(result, std::move(present), std::move(onValue), std::move(onError));
    return result;
  }

  [[nodiscard]] Status status() const { return m_status; }
  [[nodiscard]] bool loading() const { return m_status == Loading; }
  [[nodiscard]] bool failed() const { return m_status == Failed; }
  [[nodiscard]] bool finished() const { return m_status == Finished; }
  // Finished with an empty list.
  [[nodiscard]] bool empty() const;
  // The failure's printed form while failed.
  [[nodiscard]] QString errorText() const { return m_errorText; }
  [[nodiscard]] QVariant data() const { return m_data; }
  // Counts the requests followed; a view may rebuild on it.
  [[nodiscard]] int generation() const { return m_generation; }

Q_SIGNALS:
  void changed();

private:
  int begin();
  void deliverValue(QVariant data);
  void deliverFailure(QString printed);

  Status m_status = Idle;
  QString m_errorText;
  QVariant m_data;
  int m_generation = 0;
};

}  // namespace kit
