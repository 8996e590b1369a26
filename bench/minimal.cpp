// The yardstick for start-up time and memory: the smallest Qt Widgets
// program, one window with one button, started the same way as zuvka.

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &window));
    window.resize(249, 97);
    window.show();
    return app.exec();
}
