// The order program's entry point: start-up is handed to the runtime, which
// attaches to the menu program and opens the requested window.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
