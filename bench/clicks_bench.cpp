// Click to frame, in-process with the real widgets on a real X server (xcb,
// run it under Xvfb): a gas button of the practice, and the quiz's start.
// Also how long the feedback windows stay on the screen.
//
// A click is QTest::mouseClick on the button's widget; the handler runs
// inside it. The clock stops when a frame that shows the change has reached
// the X server: after every paint of the window (an UpdateRequest or an
// Expose, during which Qt paints into its backing store and flushes it to the
// X window), the pixels of one element are read back with GetImage over Qt's
// own connection. X handles a connection's requests in order, so the reply
// comes after the flushed image has been put, and it shows what the screen
// shows. A frame whose pixels are still those from before the click does not
// count.
//
// zuvka_bench_clicks <data file> [clicks] [screenshot directory]
// Prints "name key=value ..." lines for bench/run.py; never fails a build.

#include "shell/program/program.h"
#include "shell/qt/application.h"
#include "shell/qt/qthost.h"
#include "shell/qt/qtsound.h"
#include "shell/qt/windowview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace zuvka;

// Runs a hook after every event of the program, so that the end of a paint
// can be seen from outside the widget that painted.
class BenchApplication final : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(QObject*, QEvent::Type)> before;
    std::function<void(QObject*, QEvent::Type)> after;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type(); // a posted event is gone afterwards
        const bool paints = type == QEvent::UpdateRequest || type == QEvent::Expose;
        if (paints && before)
            before(receiver, type);
        const bool result = QApplication::notify(receiver, event);
        if (paints && after)
            after(receiver, type);
        return result;
    }
};

xcb_connection_t* qtConnection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A round trip on Qt's connection: every request Qt has made is done.
void roundTrip()
{
    xcb_connection_t* c = qtConnection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// The pixels of a widget as the X server holds them in its top-level window.
QByteArray screenPixels(QWidget* widget, QSize* size = nullptr)
{
    QWidget* top = widget->window();
    const qreal ratio = top->devicePixelRatioF();
    const QPoint at = widget->mapTo(top, QPoint(0, 0)) * ratio;
    const QSize extent = widget->size() * ratio;
    xcb_connection_t* c = qtConnection();
    auto* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(top->winId()),
                      std::int16_t(at.x()), std::int16_t(at.y()), std::uint16_t(extent.width()),
                      std::uint16_t(extent.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    QByteArray pixels(reinterpret_cast<const char*>(xcb_get_image_data(reply)),
                      xcb_get_image_data_length(reply));
    std::free(reply);
    if (size)
        *size = extent;
    return pixels;
}

void saveScreen(QWidget* top, const QString& file)
{
    QSize size;
    const QByteArray pixels = screenPixels(top, &size);
    if (pixels.size() < size.width() * size.height() * 4)
        return;
    QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size.width(), size.height(),
                 size.width() * 4, QImage::Format_RGB32);
    image.save(file);
}

double ms(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// Nearest rank: the smallest value that at least p per cent lie at or below.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const auto rank = std::size_t(std::ceil(p / 100.0 * double(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

void print(const char* name, const std::vector<double>& v, int missed = 0)
{
    std::printf("%s p50=%.3f p95=%.3f p99=%.3f max=%.3f n=%zu missed=%d\n", name, percentile(v, 50),
                percentile(v, 95), percentile(v, 99),
                v.empty() ? -1.0 : *std::max_element(v.begin(), v.end()), v.size(), missed);
}

// One timed click and where its time went.
struct Click {
    double total = -1; // click to the frame on the X server
    double handler;    // the click and its handler, up to the widgets' sync
    double wait;       // from there to the start of the paint that showed it
    double paint;      // that paint, its flush and the read-back
};

class Clicker {
public:
    explicit Clicker(BenchApplication& app)
    {
        clock_.start();
        app.before = [this](QObject* receiver, QEvent::Type) {
            if (waiting_ && isTop(receiver))
                frameStart_ = clock_.nsecsElapsed();
        };
        app.after = [this](QObject* receiver, QEvent::Type) {
            if (waiting_ && isTop(receiver) && screenPixels(probe_) != before_) {
                doneAt_ = clock_.nsecsElapsed();
                waiting_ = false;
                loop_.quit();
            }
            if (afterPaint)
                afterPaint(receiver);
        };
    }

    qint64 now() const { return clock_.nsecsElapsed(); }
    std::function<void(QObject*)> afterPaint;

    // Clicks `button` and waits up to two seconds for `probe` to change on
    // the screen.
    Click click(QWidget* button, QWidget* probe)
    {
        probe_ = probe;
        top_ = probe->window();
        before_ = screenPixels(probe);
        frameStart_ = doneAt_ = -1;
        waiting_ = true;
        const qint64 t0 = now();
        QTest::mouseClick(button, Qt::LeftButton);
        const qint64 t1 = now();
        if (waiting_) {
            QTimer timeout;
            timeout.setSingleShot(true);
            QObject::connect(&timeout, &QTimer::timeout, &loop_, &QEventLoop::quit);
            timeout.start(2000);
            loop_.exec();
        }
        waiting_ = false;
        Click c;
        if (doneAt_ < 0)
            return c;
        c.total = ms(doneAt_ - t0);
        c.handler = ms(t1 - t0);
        c.wait = ms(std::max(frameStart_, t1) - t1);
        c.paint = ms(doneAt_ - std::max(frameStart_, t1));
        return c;
    }

private:
    bool isTop(QObject* receiver) const
    {
        return top_ && (receiver == top_ || receiver == top_->windowHandle());
    }

    QElapsedTimer clock_;
    QEventLoop loop_;
    QPointer<QWidget> top_;
    QWidget* probe_ = nullptr;
    QByteArray before_;
    bool waiting_ = false;
    qint64 frameStart_ = -1;
    qint64 doneAt_ = -1;
};

struct Series {
    std::vector<double> total, handler, wait, paint;
    int missed = 0;

    void add(const Click& c)
    {
        if (c.total < 0) {
            ++missed;
            return;
        }
        total.push_back(c.total);
        handler.push_back(c.handler);
        wait.push_back(c.wait);
        paint.push_back(c.paint);
    }
    void print(const char* name) const
    {
        const QByteArray n(name);
        ::print(n.constData(), total, missed);
        ::print(n + ".handler", handler);
        ::print(n + ".wait", wait);
        ::print(n + ".paint", paint);
    }
};

// Lets the window settle between clicks, as a learner's pace would.
void settle(int milliseconds)
{
    QTest::qWait(milliseconds);
}

TopWindow* openWindow(QtHost& host, Window& window)
{
    host.openModeless(window);
    TopWindow* top = host.topWindow(window);
    if (!top || !QTest::qWaitForWindowExposed(top))
        return nullptr;
    settle(300);
    return top;
}

QPushButton* button(TopWindow* top, const char* name)
{
    return qobject_cast<QPushButton*>(top->view()->widget(QString::fromLatin1(name)));
}

bool practice(QtHost& host, Mondai1& window, Clicker& clicker, int clicks, const QString& shots)
{
    TopWindow* top = openWindow(host, window);
    if (!top) {
        std::printf("practice: the window did not open\n");
        return false;
    }
    QWidget* name = top->view()->widget(QStringLiteral("Text1"));
    Series series;
    for (int i = 0; i < clicks; ++i) {
        // Every click another gas, so the name on the screen changes each time.
        const QByteArray gas = "Command1" + QByteArray::number(2 + i % 6);
        series.add(clicker.click(button(top, gas.constData()), name));
        settle(30);
    }
    series.print("practice.click");
    if (!shots.isEmpty())
        saveScreen(top, QDir(shots).filePath(QStringLiteral("practice.png")));
    host.close(window);
    settle(100);
    return true;
}

// The feedback windows on the screen: from their first frame on the X
// server until they are gone from it.
class FeedbackTimes {
public:
    FeedbackTimes(QtHost& host, Mondai2& quiz, Clicker& clicker) : clicker_(clicker)
    {
        QObject::connect(
            &host, &QtHost::windowShown, &host, [this, &host, &quiz](const QString& n) {
                Window* w = n == u"atari"    ? static_cast<Window*>(&quiz.atari())
                            : n == u"hazure" ? &quiz.hazure()
                                             : nullptr;
                if (!w)
                    return;
                top_ = host.topWindow(*w);
                firstFrame_ = -1;
                if (closeAtOnce) // not timed: leave at once, as the window's timer would
                    QTimer::singleShot(0, &host,
                                       [&host, w] { host.activate(*w, QStringLiteral("Timer1")); });
            });
        QObject::connect(&host, &QtHost::windowClosed, &host, [this](const QString& n) {
            if (n != u"atari" && n != u"hazure")
                return;
            if (firstFrame_ >= 0 && !closeAtOnce) {
                roundTrip(); // the unmap has reached the server
                (n == u"atari" ? atari_ : hazure_).push_back(ms(clicker_.now() - firstFrame_));
            }
            top_ = nullptr;
        });
        clicker.afterPaint = [this](QObject* receiver) {
            if (!top_ || firstFrame_ >= 0 || receiver != top_->windowHandle() ||
                !top_->windowHandle()->isExposed())
                return;
            roundTrip();
            firstFrame_ = clicker_.now();
            // On the clock a recording of the sound server is put on.
            frames_.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                    .count());
            if (answeredAt >= 0)
                shown_.push_back(ms(firstFrame_ - answeredAt));
            answeredAt = -1;
        };
    }

    bool closeAtOnce = false;
    qint64 answeredAt = -1; // set just before an answer

    void print() const
    {
        ::print("atari.open", atari_);
        ::print("hazure.open", hazure_);
        // From the answer to the feedback window's first frame; the first
        // one also loads the sound module.
        ::print("feedback.shown", shown_);
        if (!shown_.empty())
            ::print("feedback.first", std::vector<double>{shown_.front()});
        for (const double t : frames_)
            std::printf("feedback.frame %.6f\n", t);
    }

private:
    Clicker& clicker_;
    QPointer<QWidget> top_;
    qint64 firstFrame_ = -1;
    std::vector<double> atari_, hazure_, shown_;
    std::vector<double> frames_; // first frames, steady clock seconds
};

bool quiz(QtHost& host, Mondai2& window, Clicker& clicker, int starts, int feedbackRuns,
          const QString& shots)
{
    FeedbackTimes feedback(host, window, clicker);
    TopWindow* top = openWindow(host, window);
    if (!top) {
        std::printf("quiz: the window did not open\n");
        return false;
    }
    // With sound, as a learner starts: the first answer loads the sound module.
    window.model().setChecked("Check1", true);
    host.syncAll();
    settle(50);
    // The banner lies under the cover until the start.
    QWidget* banner = top->view()->widget(QStringLiteral("Text25"));
    Series series;
    for (int q = 0; q < starts; ++q) {
        series.add(clicker.click(button(top, "Command10"), banner));
        if (q == 0 && !shots.isEmpty())
            saveScreen(top, QDir(shots).filePath(QStringLiteral("quiz-start.png")));
        settle(30);
        host.activate(window, QStringLiteral("Command11"));
        const QString gas = window.model().text("Text1");
        QString right, wrong;
        for (int i = 1; i <= 6; ++i) {
            const QString b = QStringLiteral("Command%1").arg(i);
            (window.model().text(b) == gas ? right : wrong) = b;
        }
        if (right.isEmpty()) {
            std::printf("quiz: no answer button names %s\n", qPrintable(gas));
            return false;
        }
        feedback.closeAtOnce = q >= feedbackRuns;
        if (!feedback.closeAtOnce) {
            feedback.answeredAt = clicker.now();
            host.activate(window, wrong); // returns when hazure has closed
            host.activate(window, QStringLiteral("Command12"));
            feedback.answeredAt = clicker.now();
        }
        host.activate(window, right); // atari; the start button is back
        settle(50);
    }
    series.print("quiz.start");
    feedback.print();
    host.close(window);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("zuvka_bench_clicks: no DISPLAY; run it under Xvfb (bench/run.py does)\n");
        return 1;
    }
    BenchApplication app(argc, argv);
    if (!qtConnection()) {
        std::printf("zuvka_bench_clicks: not on xcb\n");
        return 1;
    }
    setUpApplication(app);
    QtHost host;
    host.setLockName(QStringLiteral("zuvka-bench-%1.lock").arg(QCoreApplication::applicationPid()));
    const QStringList args = app.arguments();
    host.setDataFilePath(
        args.size() > 1 ? args[1] : QDir::current().filePath(QStringLiteral("zuvkadata.csv")));
    const int clicks = args.size() > 2 ? std::max(1, args[2].toInt()) : 200;
    const QString shots = args.size() > 3 ? args[3] : QString();
    // The sound module lies beside the program, where bench/run.py starts this.
    QtSound sound(QDir::currentPath());
    host.setSound(&sound);
    Program program(host);
    Clicker clicker(app);
    const bool ok = practice(host, program.practice(), clicker, clicks, shots) &&
                    quiz(host, program.quiz(), clicker, clicks, std::min(clicks, 50), shots);
    return ok ? 0 : 1;
}
