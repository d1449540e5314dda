// The engine's console lines: warnings of the category "brenvale.engine", printed on standard
// error as the text alone (each text begins with "engine: ").
#pragma once

#include <QLoggingCategory>

namespace engine {

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

// Every line is its text alone; set once, before the first line.
void useTextAloneMessagePattern();

}  // namespace engine
