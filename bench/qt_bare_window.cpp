// The floor of start-up on Qt for bench/startup.sh: a bare Qt 6 window of a given size that only
// fills itself white, with nothing of the program in it; with --text it also writes one word, the
// floor of a window that shows any text (Qt then sets up fontconfig and loads a font).
// usage: qt_bare_window [--text] [WIDTH HEIGHT] (1008 x 728 unless given: the program's window
// with its menu bar)
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

class FilledWindow final : public QWidget {
  public:
    explicit FilledWindow(bool withText) : withText_(withText) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        if (withText_) {
            painter.drawText(20, 30, QStringLiteral("Zellbild"));
        }
    }

  private:
    bool withText_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    const int first = withText ? 2 : 1;  // the size's arguments
    const int width = argc > first + 1 ? std::atoi(argv[first]) : 1008;
    const int height = argc > first + 1 ? std::atoi(argv[first + 1]) : 728;
    FilledWindow window(withText);
    window.setWindowTitle(QStringLiteral("Qt"));
    window.setFixedSize(width > 0 ? width : 1008, height > 0 ? height : 728);
    window.show();
    return QApplication::exec();
}
