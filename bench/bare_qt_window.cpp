// The floor of start-up on Qt for bench/startup.sh: a bare Qt 6 window of a given size that only
// fills itself white, with nothing of the program in it.
// usage: bare_qt_window [WIDTH HEIGHT] (1008 x 728 unless given: the program's window with its
// menu bar)
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace {

class FilledWindow final : public QWidget {
  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 1008;
    const int height = argc > 2 ? std::atoi(argv[2]) : 728;
    FilledWindow window;
    window.setWindowTitle(QStringLiteral("Qt"));
    window.setFixedSize(width > 0 ? width : 1008, height > 0 ? height : 728);
    window.show();
    return QApplication::exec();
}
