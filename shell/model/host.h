#pragma once

#include "gasdata/clock.h"
#include "gasdata/randompick.h"

#include <QString>

namespace zuvka {

class Window;

// Message box styles and the buttons they return.
inline constexpr int mbOk = 0;             // OK only, no icon
inline constexpr int mbOkCritical = 16;    // OK only, the error icon
inline constexpr int mbYesNoQuestion = 36; // Yes and No, the question icon
inline constexpr int idOk = 1;
inline constexpr int idYes = 6;
inline constexpr int idNo = 7;

// The application title: the caption of message boxes that have none.
inline constexpr auto appTitle = "zuvka";

// The wave-audio device behind a media player. Failures are silent: a file
// that is missing or cannot be played just gives no sound.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // A window that may play soon has opened: get ready, so that its first
    // sound starts on time. Plays nothing.
    virtual void prepare() = 0;
    // Looks `fileName` up in the current directory; false: it cannot be played.
    virtual bool load(const QString& fileName) = 0;
    // Plays a loaded file from its beginning and returns at once.
    virtual void play(const QString& fileName) = 0;
    // Stops whatever is playing.
    virtual void stop() = 0;
};

// What window handlers need from the world outside the element model.
class Host {
public:
    virtual ~Host() = default;

    // Creates the window's elements, runs its opening handler and shows it;
    // returns when it has closed again. The owner takes no input meanwhile.
    virtual void openModal(Window& window, Window* owner) = 0;
    // Creates the window, runs its opening handler, shows it and returns.
    virtual void openModeless(Window& window) = 0;
    // Closes the window: its elements are destroyed and its timers stop.
    virtual void close(Window& window) = 0;

    // Shows a message box and returns the button pressed (idOk, idYes, idNo).
    virtual int messageBox(const QString& text, int style, const QString& caption) = 0;

    // Ends the program at once: every window disappears and no further
    // handler runs. Callers return straight after.
    virtual void endProgram() = 0;
    virtual bool ended() const = 0;

    // Another copy of the program is already running for this user.
    virtual bool anotherCopyRunning() = 0;
    // Why this copy cannot tell whether another runs, a sentence for the
    // learner, or empty. A copy that cannot tell does not run.
    virtual QString lockFailure() = 0;
    // Opens the help file at its default topic, owned by `owner`.
    virtual void openHelp(const QString& fileName, Window& owner) = 0;

    virtual SoundDevice& sound() = 0;
    virtual Clock& clock() = 0;
    virtual RandomGenerator& random() = 0;
    // Where the data file is read from.
    virtual QString dataFilePath() const = 0;
};

} // namespace zuvka
