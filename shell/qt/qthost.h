#pragma once

#include "shell/model/host.h"
#include "shell/qt/singleinstance.h"
#include "shell/qt/topwindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTimer;

namespace zuvka {

class QtSound;

// The host on the real window system: one top-level window per open Window,
// modal openings through QDialog::exec(), window timers, message boxes,
// sound, help and the single-instance lock.
class QtHost final : public QObject, public Host, public ViewActions {
    Q_OBJECT

public:
    QtHost();
    ~QtHost() override;

    void openModal(Window& window, Window* owner) override;
    void openModeless(Window& window) override;
    void close(Window& window) override;
    int messageBox(const QString& text, int style, const QString& caption) override;
    void endProgram() override;
    bool ended() const override { return ended_; }
    bool anotherCopyRunning() override;
    QString lockFailure() override;
    void openHelp(const QString& fileName, Window& owner) override;
    SoundDevice& sound() override;
    Clock& clock() override;
    RandomGenerator& random() override;
    QString dataFilePath() const override;

    // The learner's actions, from the widgets; each is followed by a sync.
    void activate(Window& window, const QString& element) override;
    void escape(Window& window) override;
    void closeBox(Window& window) override;

    // The top-level window showing `window`, or null.
    TopWindow* topWindow(const Window& window) const;
    // Every open window's widgets follow its model.
    void syncAll();
    // Stops an open window's timers, for tests and tools that look at a
    // window that would close itself on its timer (the splash, the feedback
    // windows).
    void holdTimers(const Window& window);

    // Replacements for tests and tools; the host does not own them.
    void setSound(SoundDevice* sound) { soundOverride_ = sound; }
    void setClock(Clock* clock) { clockOverride_ = clock; }
    void setRandom(RandomGenerator* random) { randomOverride_ = random; }
    void setDataFilePath(const QString& path) { dataFile_ = path; }
    void setLockName(const QString& fileName);

signals:
    void windowShown(const QString& name);
    void windowClosed(const QString& name);

private:
    struct OpenWindow {
        Window* window;
        TopWindow* top = nullptr;
        bool modal = false;
    };

    // Plays asked for while a window opens wait for its first frame, so that
    // a sound never starts before its window shows on a busy display.
    class HeldSound final : public SoundDevice {
    public:
        explicit HeldSound(QtHost& host) : host_(&host) {}
        void hold() { holding_ = true; }
        bool holding() const { return holding_; }
        void release();

        void prepare() override;
        bool load(const QString& fileName) override;
        void play(const QString& fileName) override;
        void stop() override;

    private:
        SoundDevice& device();

        QtHost* host_;
        bool holding_ = false;
        QStringList held_;
    };

    bool prepare(Window& window);
    void releaseSound(TopWindow* top);
    TopWindow* present(Window& window, Window* owner, bool modal);
    OpenWindow* find(const Window& window);
    QWidget* activeTop() const;
    void giveKeyboardBack(QWidget* opener) const;
    void afterHandler();

    std::vector<OpenWindow> open_;
    std::vector<QPointer<TopWindow>> made_; // deleted with the host if still there
    bool ended_ = false;

    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<QtSound> sound_;
    HeldSound heldSound_{*this};
    std::unique_ptr<Clock> systemClock_;
    std::unique_ptr<RandomGenerator> standardRandom_;
    SoundDevice* soundOverride_ = nullptr;
    Clock* clockOverride_ = nullptr;
    RandomGenerator* randomOverride_ = nullptr;
    QString dataFile_;
};

} // namespace zuvka
