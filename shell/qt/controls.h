#pragma once

#include "shell/model/layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace zuvka {

class Clock;

// A push button that Enter presses too, as the space bar does; never a
// default button.
class ButtonWidget final : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// What a text box needs whichever widget shows it.
class TextBox {
public:
    virtual ~TextBox() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // Called with the learner's edits, never with texts set by the program.
    std::function<void(const QString&)> edited;
};

// A single-line text box: one line at the top of the box, however tall.
class LineBox final : public QLineEdit, public TextBox {
public:
    LineBox(const Style& style, QWidget* parent);
    QString text() const override { return QLineEdit::text(); }
    void setText(const QString& text) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Border border_;
};

// A multi-line text box: wraps at its width, no scroll bars; lines below the
// box come into view only as the text cursor moves to them.
class MultiBox final : public QPlainTextEdit, public TextBox {
public:
    MultiBox(const Style& style, QWidget* parent);
    QString text() const override;
    void setText(const QString& text) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Scrolls by whole lines until the cursor's line is in view.
    void showCursorLine();

    Border border_;
    bool setting_ = false;
};

// A frame with its caption in its top edge. What it holds is painted by the
// view through `paintContents`. A QObject of its own class, so that the view's
// accessible interface can tell it.
class FrameWidget final : public QGroupBox {
    Q_OBJECT

public:
    FrameWidget(const Style& style, QWidget* parent);
    std::function<void(QPainter&)> paintContents;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Three sunken panels: an empty one that takes the rest of the width, the
// date and the time, both kept current from `clock`.
class StatusBarWidget final : public QStatusBar {
public:
    StatusBarWidget(Clock& clock, QWidget* parent);
    QString dateText() const;
    QString timeText() const;

private:
    void refresh();

    Clock* clock_;
    QLabel* date_;
    QLabel* time_;
    QTimer* tick_;
};

// Sets the colours of a control from its style; roles without a colour keep
// the system's.
void applyColours(QWidget& widget, const Style& style, QPalette::ColorRole backRole,
                  QPalette::ColorRole foreRole);

} // namespace zuvka
