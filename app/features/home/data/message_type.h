// `Message` for QML: the record lives in the records library, which is no QML module.
#pragma once

#include <QtQml/qqml.h>

#include "features/home/data/models/message_model.h"

struct MessageForeign {
  Q_GADGET
  QML_FOREIGN(Message)
  QML_NAMED_ELEMENT(Message)
  QML_UNCREATABLE("messages come from the back-end")
};
