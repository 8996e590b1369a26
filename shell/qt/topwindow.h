#pragma once

#include "shell/qt/windowview.h"

#include <QDialog>

class QMenuBar;

namespace zuvka {

// A top-level window: the caption bar and frame of its kind, its menu bar
// above the client area, and the keys that belong to the whole window.
class TopWindow final : public QDialog {
    Q_OBJECT

public:
    TopWindow(Window& window, ViewActions& actions, QWidget* owner);

    WindowView* view() const { return view_; }
    QMenuBar* menuBar() const { return menuBar_; }
    // Centres the window on the screen or on its owner, as its kind says.
    void place();

signals:
    // The window's first frame is on the screen.
    void firstFrame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    void buildMenus();

    Window* window_;
    ViewActions* actions_;
    WindowView* view_;
    QMenuBar* menuBar_ = nullptr;
    bool framed_ = false;
};

} // namespace zuvka
