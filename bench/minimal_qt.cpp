// The floor for this toolkit: a Qt 6 Widgets program that shows one empty window.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(790, 543);
    window.show();
    return app.exec();
}
