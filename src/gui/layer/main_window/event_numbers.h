// The event numbers that the application's callback is given. They are the toolkit's old ones, which its present
// numbering partly reuses for other events, so each passed event is mapped by name.
#pragma once

#include <QEvent>

namespace dv {

inline constexpr int kNotPassed = -1;
inline constexpr int kCloseEvent = 19;

// The number of a passed event of that object, or kNotPassed.
int application_event_number(const QObject* source, const QEvent* e);

}  // namespace dv
