#include "shell/qt/warmup.h"

#include "shell/model/window.h"
#include "shell/qt/controls.h"
#include "shell/qt/icon.h"
#include "shell/qt/look.h"
#include "shell/qt/qthost.h"
#include "shell/qt/topwindow.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <vector>

namespace zuvka {
namespace {

// The steps, one per turn of the event loop, so that the splash's timer is
// never held up for long. Lives as a child of the splash: closing the splash
// ends whatever is left.
class Rehearsal final : public QObject {
    Q_OBJECT

public:
    Rehearsal(QtHost& host, QWidget& splash, const WindowDef& next)
        : QObject(&splash), host_(&host), splash_(&splash), next_(&next)
    {
        // Showing may already have painted it; otherwise its first frame
        // comes with its first expose.
        if (splash.windowHandle()->isExposed())
            begin();
        else
            splash.windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && splash_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            begin();
        }
        return false;
    }

signals:
    void done(bool prepared);

private:
    void begin()
    {
        plan();
        // After the loop has waited once: by then the splash's first frame
        // has reached the X server.
        QTimer::singleShot(10, this, &Rehearsal::step);
    }

    void plan()
    {
        // Asked now, not when the main window opens: a copy that will be
        // refused shows its splash and its message, and nothing more.
        steps_.push_back([this] {
            if (host_->anotherCopyRunning() || !host_->lockFailure().isEmpty()) {
                steps_.clear();
                emit done(false);
            }
        });
        steps_.push_back([this] { fonts(); });
        const auto& elements = next_->elements;
        for (std::size_t from = 0; from < elements.size(); from += 8)
            steps_.push_back([this, from] { texts(from, 8); });
        steps_.push_back([] {
            const QIcon icon = appIcon(); // the window icon holds every size
            for (const QSize& size : icon.availableSizes())
                icon.pixmap(size);
        });
        steps_.push_back([this] {
            widgets();
            emit done(true);
        });
    }

    void step()
    {
        if (steps_.empty() || !splash_ || !splash_->isVisible())
            return;
        const std::function<void()> next = std::move(steps_.front());
        steps_.erase(steps_.begin());
        next();
        QTimer::singleShot(0, this, &Rehearsal::step);
    }

    // A surface like the window's backing store, at the screen's scale, but
    // only as large as one element: glyphs are cached whatever the surface.
    QImage surface(QSize size) const
    {
        const qreal ratio = splash_->devicePixelRatioF();
        QImage image(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
    }

    void fonts()
    {
        QFontMetrics(QApplication::font()).height();
        for (const ElementDef& e : next_->elements)
            QFontMetrics(elementFont(*e.style)).height();
    }

    // Texts as the window shows them: labels exactly as the view paints
    // them, the controls' captions and contents in their fonts, wrapped.
    void texts(std::size_t from, std::size_t count)
    {
        const auto& elements = next_->elements;
        const std::size_t to = std::min(from + count, elements.size());
        QSize largest;
        for (std::size_t i = from; i < to; ++i) {
            if (*elements[i].text && elements[i].kind != Kind::Frame)
                largest = largest.expandedTo(pxRect(elements[i]).size());
        }
        QImage image = surface(largest);
        QPainter painter(&image);
        const QPalette palette = splash_->palette();
        for (std::size_t i = from; i < to; ++i) {
            const ElementDef& e = elements[i];
            if (!*e.text)
                continue;
            painter.save();
            painter.translate(-pxRect(e).topLeft());
            if (isPainted(e.kind)) {
                paintElement(painter, e, QString::fromUtf8(e.text), palette);
            } else {
                painter.setFont(elementFont(*e.style));
                painter.drawText(pxRect(e), Qt::TextWordWrap,
                                 withoutMnemonic(QString::fromUtf8(e.text)));
            }
            painter.restore();
        }
        if (from == 0) {
            painter.setFont(QApplication::font());
            for (const MenuDef& m : next_->menus)
                painter.drawText(QPoint(0, 20), withoutMnemonic(QString::fromUtf8(m.caption)));
        }
    }

    // One widget of each kind the window uses, polished and painted once.
    void widgets()
    {
        QWidget stage;
        stage.setAttribute(Qt::WA_DontShowOnScreen);
        stage.resize(200, 100);
        bool kinds[int(Kind::MediaPlayer) + 1] = {};
        for (const ElementDef& e : next_->elements)
            kinds[int(e.kind)] = true;
        if (kinds[int(Kind::Button)])
            (new ButtonWidget(&stage))->setText(QStringLiteral("ボタン"));
        if (kinds[int(Kind::TextBox)]) {
            new LineBox(plainStyle, &stage);
            new MultiBox(plainStyle, &stage);
        }
        if (kinds[int(Kind::Frame)])
            new FrameWidget(plainStyle, &stage);
        if (kinds[int(Kind::StatusBar)])
            new StatusBarWidget(host_->clock(), &stage);
        if (!next_->menus.empty())
            new QMenuBar(&stage);
        QImage image = surface(stage.size());
        stage.render(&image);
    }

    QtHost* host_;
    QPointer<QWidget> splash_;
    const WindowDef* next_;
    std::vector<std::function<void()>> steps_;
};

} // namespace

QObject* prepareWhileShown(QtHost& host, Window& splash, const WindowDef& next)
{
    TopWindow* top = host.topWindow(splash);
    if (!top || !top->windowHandle())
        return nullptr;
    return new Rehearsal(host, *top, next);
}

} // namespace zuvka

#include "warmup.moc"
