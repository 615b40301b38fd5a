// Stands in for the analyzer in the launch tests: an X11 window titled as the
// analyzer's main window. Each start appends "<process id> <argument count>" to the
// file named by VELTRONA_ANALYZER_STARTS; it ends by itself after a minute.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ZEL RealTimeAnalyzer"));
    window.setGeometry(100, 100, 400, 300);
    window.show();

    QFile starts(qEnvironmentVariable("VELTRONA_ANALYZER_STARTS"));
    if (starts.open(QIODevice::Append | QIODevice::Text))
        starts.write(QByteArray::number(qint64(getpid())) + ' ' + QByteArray::number(argc - 1) + '\n');
    starts.close();

    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
