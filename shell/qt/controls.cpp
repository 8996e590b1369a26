#include "shell/qt/controls.h"

#include "gasdata/clock.h"
#include "gasdata/fieldreader.h"
#include "shell/qt/look.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace zuvka {

void applyColours(QWidget& widget, const Style& style, QPalette::ColorRole backRole,
                  QPalette::ColorRole foreRole)
{
    QPalette palette = widget.palette();
    if (style.back) {
        palette.setColor(backRole, QColor(QRgb(*style.back)));
        if (backRole == QPalette::Base) // read-only boxes keep their colour
            palette.setColor(QPalette::Window, QColor(QRgb(*style.back)));
    }
    if (style.fore)
        palette.setColor(foreRole, QColor(QRgb(*style.fore)));
    widget.setPalette(palette);
}

namespace {

// Model texts break lines with CR LF; Qt's text widgets with LF.
QString toWidget(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString fromWidget(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

ButtonWidget::ButtonWidget(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

LineBox::LineBox(const Style& style, QWidget* parent) : QLineEdit(parent), border_(style.border)
{
    setFrame(false);
    const int b = borderWidth(border_);
    setTextMargins(b, b, b, b);
    setAlignment(horizontalAlignment(style.align) | Qt::AlignTop);
    setReadOnly(style.readOnly);
    // QLineEdit keeps 32,767 characters; a value read from the data file
    // may be longer, and none of it may be lost. A CP932 byte never makes
    // more than one UTF-16 unit.
    setMaxLength(int(maxFieldBytes));
    setFont(elementFont(style));
    applyColours(*this, style, QPalette::Base, QPalette::Text);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (edited)
            edited(t);
    });
}

void LineBox::setText(const QString& text)
{
    // A new text shows from its start, as much of it as fits; QLineEdit
    // would put the caret, and the view, at its end.
    if (QLineEdit::text() != text) {
        QLineEdit::setText(text);
        setCursorPosition(0);
    }
}

void LineBox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (border_ != Border::None) {
        QPainter painter(this);
        paintBorder(painter, rect(), border_, palette());
    }
}

MultiBox::MultiBox(const Style& style, QWidget* parent)
    : QPlainTextEdit(parent), border_(style.border)
{
    const int b = borderWidth(border_);
    if (b > 0) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(b);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setFont(elementFont(style));
    document()->setDocumentMargin(0);
    setViewportMargins(1, 0, 1, 0);
    setReadOnly(style.readOnly);
    if (style.readOnly) // the cursor still moves, to bring hidden lines into view
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    applyColours(*this, style, QPalette::Base, QPalette::Text);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(horizontalAlignment(style.align));
    document()->setDefaultTextOption(option);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!setting_ && edited)
            edited(text());
    });
}

QString MultiBox::text() const
{
    return fromWidget(toPlainText());
}

void MultiBox::setText(const QString& text)
{
    if (this->text() == text)
        return;
    setting_ = true;
    setPlainText(toWidget(text));
    setting_ = false;
}

void MultiBox::keyPressEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyPressEvent(event);
    showCursorLine();
}

void MultiBox::showCursorLine()
{
    // QPlainTextEdit keeps the cursor in view only where a whole line fits;
    // a box one line high would lag a line behind, or never show the last.
    const QTextCursor cursor = textCursor();
    const QTextLayout* layout = cursor.block().layout();
    if (!layout || layout->lineCount() == 0)
        return;
    const int line = cursor.block().firstLineNumber() +
                     layout->lineForTextPosition(cursor.positionInBlock()).lineNumber();
    const int fits = std::max(1, viewport()->height() / fontMetrics().lineSpacing());
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + fits)
        bar->setValue(line - fits + 1);
}

bool MultiBox::event(QEvent* event)
{
    // The box's own edge; the scroll area would draw a style frame here.
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        paintBorder(painter, rect(), border_, palette());
        return true;
    }
    return QPlainTextEdit::event(event);
}

void MultiBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

FrameWidget::FrameWidget(const Style& style, QWidget* parent) : QGroupBox(parent)
{
    setFont(elementFont(style));
    applyColours(*this, style, QPalette::Window, QPalette::ButtonText);
    setAutoFillBackground(true);
    setFlat(true);
}

void FrameWidget::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    // An etched edge: grey, with white just inside at the top left and just
    // outside at the bottom right.
    const QRect grey(0, top, width() - 2, height() - top - 2);
    painter.setPen(Qt::white);
    painter.drawRect(grey.translated(1, 1));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(grey);
    if (!title().isEmpty()) {
        const QRect caption(8, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(caption, Qt::AlignCenter | Qt::TextDontClip, title());
    }
    if (paintContents)
        paintContents(painter);
}

StatusBarWidget::StatusBarWidget(Clock& clock, QWidget* parent)
    : QStatusBar(parent), clock_(&clock), date_(new QLabel(this)), time_(new QLabel(this)),
      tick_(new QTimer(this))
{
    setSizeGripEnabled(false);
    // The system's colours, not the window's: each role set, so none is
    // inherited.
    QPalette system = QApplication::palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        if (r == QPalette::NoRole)
            continue;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            system.setColor(group, r, system.color(group, r));
    }
    setPalette(system);
    setAutoFillBackground(true);
    auto* rest = new QLabel(this);
    for (QLabel* panel : {rest, date_, time_}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(1);
        panel->setIndent(4);
    }
    rest->setMinimumWidth(px(1440));
    date_->setFixedWidth(px(1440));
    time_->setFixedWidth(px(1440));
    addWidget(rest, 1);
    addPermanentWidget(date_);
    addPermanentWidget(time_);
    tick_->setSingleShot(true);
    connect(tick_, &QTimer::timeout, this, &StatusBarWidget::refresh);
    refresh();
}

QString StatusBarWidget::dateText() const
{
    return date_->text();
}

QString StatusBarWidget::timeText() const
{
    return time_->text();
}

void StatusBarWidget::refresh()
{
    const QTime now = clock_->timeOfDay();
    date_->setText(clock_->date().toString(QStringLiteral("yyyy/MM/dd")));
    time_->setText(now.toString(QStringLiteral("HH:mm")));
    // Wake just after the next minute begins; the date turns with it.
    const int intoMinute = now.second() * 1000 + now.msec();
    tick_->start(60000 - intoMinute + 20);
}

} // namespace zuvka
