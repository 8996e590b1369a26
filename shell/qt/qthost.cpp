#include "shell/qt/qthost.h"

#include "gasdata/readdata.h"
#include "shell/model/window.h"
#include "shell/qt/qtsound.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <utility>

#ifdef ZUVKA_HAVE_HELP
#include "shell/qt/help/showhelp.h"
#endif

namespace zuvka {
namespace {

void stopTimers(TopWindow* top)
{
    for (QTimer* timer : top->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        timer->stop();
}

} // namespace

QtHost::QtHost()
    : instance_(std::make_unique<SingleInstance>()), systemClock_(std::make_unique<SystemClock>()),
      standardRandom_(std::make_unique<StandardRandom>())
{
}

QtHost::~QtHost()
{
    ended_ = true; // a sound held for a window deleted now stays unplayed
    for (const QPointer<TopWindow>& top : made_)
        delete top.data();
}

void QtHost::setLockName(const QString& fileName)
{
    instance_ = std::make_unique<SingleInstance>(fileName);
}

QtHost::OpenWindow* QtHost::find(const Window& window)
{
    const auto at = std::find_if(open_.begin(), open_.end(),
                                 [&window](const OpenWindow& o) { return o.window == &window; });
    return at == open_.end() ? nullptr : &*at;
}

TopWindow* QtHost::topWindow(const Window& window) const
{
    for (const OpenWindow& o : open_) {
        if (o.window == &window)
            return o.top;
    }
    return nullptr;
}

// The opening handler runs before the window is first drawn; a window that
// it closed, or a program that it ended, is never shown.
bool QtHost::prepare(Window& window)
{
    if (ended_ || window.isOpen())
        return false;
    window.create();
    open_.push_back({&window});
    heldSound_.hold();
    window.opened();
    const bool shows = !ended_ && window.isOpen() && find(window);
    if (!shows)
        heldSound_.release();
    return shows;
}

// A window that goes before its first frame (one fully covered, with no
// compositor) still plays its sound, as it goes.
void QtHost::releaseSound(TopWindow* top)
{
    if (!heldSound_.holding())
        return;
    connect(top, &TopWindow::firstFrame, this, [this] { heldSound_.release(); });
    connect(top, &QObject::destroyed, this, [this] { heldSound_.release(); });
}

TopWindow* QtHost::present(Window& window, Window* owner, bool modal)
{
    QWidget* ownerWidget = owner ? topWindow(*owner) : nullptr;
    if (!ownerWidget && modal)
        ownerWidget = activeTop();
    auto* top = new TopWindow(window, *this, ownerWidget);
    std::erase_if(made_, [](const QPointer<TopWindow>& p) { return p.isNull(); });
    made_.emplace_back(top);
    find(window)->top = top;
    find(window)->modal = modal;
    top->view()->focusFirst();
    top->place();
    releaseSound(top);
    // Modal over its opener alone: the help viewer beside it stays usable.
    if (modal)
        top->setWindowModality(ownerWidget ? Qt::WindowModal : Qt::ApplicationModal);
    // Every timer runs from the opening and closes its window at its first tick.
    for (const Element& e : window.model().elements()) {
        if (e.def->kind != Kind::Timer)
            continue;
        auto* timer = new QTimer(top);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this,
                [this, &window, name = e.name] { activate(window, name); });
        timer->start(e.def->interval());
    }
    // Qt gives a modal window the keyboard as it shows; without a window
    // manager nobody gives it to the main window.
    const bool takesKeyboard = !modal && !window.model().firstFocus().isEmpty();
    top->show(); // may run the window's whole life, on a slow display
    if (takesKeyboard && window.isOpen())
        top->activateWindow();
    emit windowShown(window.name());
    return top;
}

void QtHost::giveKeyboardBack(QWidget* opener) const
{
    // Without a window manager the X focus falls to the root window as a
    // focused window closes, and the keyboard does nothing until a click.
    if (!ended_ && opener && opener->isVisible())
        opener->activateWindow();
}

void QtHost::openModal(Window& window, Window* owner)
{
    if (!prepare(window)) {
        afterHandler();
        return;
    }
    syncAll();
    QPointer<TopWindow> top = present(window, owner, true);
    const QPointer<QWidget> opener = top->parentWidget();
    top->exec(); // until the window closes or the program ends
    if (find(window))
        close(window); // the loop was left some other way
    delete top.data();
    giveKeyboardBack(opener);
}

void QtHost::openModeless(Window& window)
{
    if (!prepare(window)) {
        afterHandler();
        return;
    }
    syncAll();
    present(window, nullptr, false);
}

void QtHost::close(Window& window)
{
    OpenWindow* o = find(window);
    if (!o) {
        if (window.isOpen())
            window.destroy();
        return;
    }
    const OpenWindow closing = *o;
    open_.erase(open_.begin() + (o - open_.data()));
    window.destroy();
    if (TopWindow* top = closing.top) {
        top->view()->detach();
        stopTimers(top);
        if (closing.modal) {
            top->done(0); // ends its exec(); openModal deletes it
        } else {
            top->hide();
            top->deleteLater();
        }
    }
    emit windowClosed(window.name());
}

void QtHost::holdTimers(const Window& window)
{
    if (TopWindow* top = topWindow(window))
        stopTimers(top);
}

QWidget* QtHost::activeTop() const
{
    for (auto o = open_.rbegin(); o != open_.rend(); ++o) {
        if (o->top && o->top->isVisible())
            return o->top;
    }
    return nullptr;
}

int QtHost::messageBox(const QString& text, int style, const QString& caption)
{
    if (ended_)
        return idNo;
    const QPointer<QWidget> opener = activeTop();
    QMessageBox box(opener);
    box.setWindowTitle(caption.isEmpty() ? QString::fromLatin1(appTitle) : caption);
    box.setTextFormat(Qt::PlainText);
    // A carriage return breaks the line, with or without a line feed.
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(lines);
    switch (style) {
    case mbYesNoQuestion:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case mbOkCritical:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    const int pressed = box.exec();
    giveKeyboardBack(opener);
    if (pressed == QMessageBox::Yes)
        return idYes;
    if (pressed == QMessageBox::No)
        return idNo;
    return idOk;
}

void QtHost::endProgram()
{
    if (ended_)
        return;
    ended_ = true;
    // Every window disappears at once; no handler runs after this.
    const std::vector<OpenWindow> closing = std::move(open_);
    open_.clear();
    for (auto o = closing.rbegin(); o != closing.rend(); ++o) {
        if (TopWindow* top = o->top) {
            top->view()->detach();
            stopTimers(top);
            top->hide();
        }
        o->window->destroy();
    }
    for (const OpenWindow& o : closing)
        emit windowClosed(o.window->name());
    // Leaves every event loop, nested ones too; the stack unwinds normally.
    QCoreApplication::exit(0);
}

bool QtHost::anotherCopyRunning()
{
    return instance_->anotherCopyRunning();
}

QString QtHost::lockFailure()
{
    return instance_->failure();
}

void QtHost::openHelp(const QString& fileName, Window& owner)
{
#ifdef ZUVKA_HAVE_HELP
    showHelp(fileName, topWindow(owner));
#else
    Q_UNUSED(fileName);
    Q_UNUSED(owner);
#endif
}

SoundDevice& QtHost::sound()
{
    return heldSound_;
}

SoundDevice& QtHost::HeldSound::device()
{
    if (host_->soundOverride_)
        return *host_->soundOverride_;
    if (!host_->sound_) // the audio stack starts only when a sound is first wanted
        host_->sound_ = std::make_unique<QtSound>();
    return *host_->sound_;
}

void QtHost::HeldSound::release()
{
    holding_ = false;
    const QStringList plays = std::exchange(held_, {});
    if (host_->ended_)
        return;
    for (const QString& fileName : plays)
        device().play(fileName);
}

void QtHost::HeldSound::prepare()
{
    device().prepare();
}

bool QtHost::HeldSound::load(const QString& fileName)
{
    return device().load(fileName);
}

void QtHost::HeldSound::play(const QString& fileName)
{
    if (holding_)
        held_ << fileName;
    else
        device().play(fileName);
}

void QtHost::HeldSound::stop()
{
    held_.clear();
    device().stop();
}

Clock& QtHost::clock()
{
    return clockOverride_ ? *clockOverride_ : *systemClock_;
}

RandomGenerator& QtHost::random()
{
    return randomOverride_ ? *randomOverride_ : *standardRandom_;
}

QString QtHost::dataFilePath() const
{
    return dataFile_.isEmpty() ? zuvka::dataFilePath() : dataFile_;
}

void QtHost::activate(Window& window, const QString& element)
{
    if (ended_ || !window.isOpen())
        return;
    window.activate(element);
    afterHandler();
}

void QtHost::escape(Window& window)
{
    if (ended_ || !window.isOpen())
        return;
    window.escape();
    afterHandler();
}

void QtHost::closeBox(Window& window)
{
    if (ended_ || !window.isOpen())
        return;
    window.closeBox();
    afterHandler();
}

void QtHost::afterHandler()
{
    if (!ended_)
        syncAll();
}

void QtHost::syncAll()
{
    for (const OpenWindow& o : std::vector<OpenWindow>(open_)) {
        if (o.top)
            o.top->view()->sync();
    }
}

} // namespace zuvka
