#pragma once

#include <QDate>
#include <QTime>

namespace zuvka {

// The time of day and the date, injectable so that tests can set them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QTime timeOfDay() = 0;
    virtual QDate date() = 0;
};

class SystemClock final : public Clock {
public:
    QTime timeOfDay() override { return QTime::currentTime(); }
    QDate date() override { return QDate::currentDate(); }
};

} // namespace zuvka
