#pragma once

#include "shell/model/host.h"
#include "shell/model/window.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace zuvka::test {

// A clock that tests set. Each reading can be scripted, to show a minute
// boundary between the two readings of clockseed.
class FixedClock final : public Clock {
public:
    QTime now{12, 0, 0};
    QDate today{2009, 11, 3};
    std::deque<QTime> readings; // used first, one per reading

    QTime timeOfDay() override
    {
        if (readings.empty())
            return now;
        const QTime t = readings.front();
        readings.pop_front();
        return t;
    }
    QDate date() override { return today; }
};

// A generator that yields scripted values. A draw past the script fails the
// running test function, naming the draw, and the later functions still
// run; a test may set a fallback to draw instead.
class ScriptedRandom final : public RandomGenerator {
public:
    std::deque<float> values;
    std::optional<float> fallback;
    std::vector<quint32> seeds;

    void seed(quint32 value) override { seeds.push_back(value); }
    float next() override;
    // Queues digits: each becomes a draw of (digit + 0.5) / 10.
    void queueDigits(std::initializer_list<int> digits)
    {
        for (int d : digits)
            values.push_back((float(d) + 0.5f) / 10.0f);
    }

private:
    int draws_ = 0;
};

class ScriptedSound final : public SoundDevice {
public:
    QStringList playable{QStringLiteral("atari.wav"), QStringLiteral("hazure.wav")};
    QStringList log; // "prepare", "load x", "play x", "stop"

    void prepare() override { log << QStringLiteral("prepare"); }

    bool load(const QString& fileName) override
    {
        log << QStringLiteral("load ") + fileName;
        return playable.contains(fileName);
    }
    void play(const QString& fileName) override { log << QStringLiteral("play ") + fileName; }
    void stop() override { log << QStringLiteral("stop"); }
};

struct ShownMessage {
    QString text;
    int style;
    QString caption;
};

// Plays the outside world for window handlers without a display. A modal
// opening runs the window's opening handler, then `duringModal` while the
// window counts as open (by default it fires the window's timers, which
// close it), and returns; a window still open then stays open for the test
// to drive.
class ScriptedHost final : public Host {
public:
    FixedClock clockSource;
    ScriptedRandom randomSource;
    ScriptedSound soundDevice;
    QString dataFile;
    bool otherCopy = false;
    QString failedLock; // why the lock could not be taken

    std::deque<int> answers; // message box buttons, in order; idOk when empty
    std::vector<ShownMessage> messages;
    QStringList events;        // "open X", "close X", "help F", "end"
    std::vector<Window*> open; // open windows, the latest last
    std::function<void(Window&)> duringModal = [](Window& w) { fireTimers(w); };

    static void fireTimers(Window& window);

    void openModal(Window& window, Window* owner) override;
    void openModeless(Window& window) override;
    void close(Window& window) override;
    int messageBox(const QString& text, int style, const QString& caption) override;
    void endProgram() override;
    bool ended() const override { return ended_; }
    bool anotherCopyRunning() override { return otherCopy; }
    QString lockFailure() override { return failedLock; }
    void openHelp(const QString& fileName, Window& owner) override;
    SoundDevice& sound() override { return soundDevice; }
    Clock& clock() override { return clockSource; }
    RandomGenerator& random() override { return randomSource; }
    QString dataFilePath() const override { return dataFile; }

    bool isOpen(const Window& window) const;

private:
    void opening(Window& window);
    bool ended_ = false;
};

} // namespace zuvka::test
