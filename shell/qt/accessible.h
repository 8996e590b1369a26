#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace zuvka {

// The accessible interface of a view and of its frames, which lists the
// shown labels as static texts after the widgets; for
// QAccessible::installFactory.
QAccessibleInterface* accessibleSurface(const QString& className, QObject* object);

} // namespace zuvka
