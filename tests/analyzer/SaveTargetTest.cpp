// Both saves of the window, SAVE RESULT [r] and the reference curve's "Save File",
// write only to a new name or over a regular file. A named pipe, a folder or a
// device is refused with a message before anything opens it, and is left as it
// was: opening a pipe for writing would wait until something reads from it, which
// held the window for good.
#include "AnalyzerTestSupport.h"
#include "support/LateReaderPipe.h"
#include "window/MainWindowForm.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace sonoview::test;

namespace {

// A writer that opens the pipe waits this long before the test's reader lets it on.
constexpr std::chrono::milliseconds kReaderComesAfter{3000};

struct SaveCommand {
    const char* name;
    QString suffix;  // of the files it writes
    std::function<void(MainWindow&)> press;
};

const SaveCommand kSaveCommands[] = {
    {"SAVE RESULT [r]", QStringLiteral("png"), [](MainWindow& w) { w.saveShortcut->activated(); }},
    {"Save File", QStringLiteral("zelref"), [](MainWindow& w) { emit w.ui->pushButton_4->pressed(); }},
};

// The kind of file at `path` (S_IFREG, S_IFIFO, ...), following links; 0 when none.
mode_t kindOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SaveTarget, ANamedPipeAFolderOrADeviceIsRefusedBeforeItIsOpened)
{
    struct Case {
        const char* made;  // what the test puts at the chosen name
        const char* what;  // how the message names it
    };
    const Case cases[] = {
        {"named pipe", "a named pipe"},
        {"link to a named pipe", "a named pipe"},
        {"folder", "a folder"},
        {"device", "a device"},
    };
    for (const SaveCommand& command : kSaveCommands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command.name) + " onto a " + c.made);
            QTemporaryDir dir;
            const std::string made = c.made;
            QString name = dir.filePath(QStringLiteral("target"));
            std::optional<testsupport::LateReaderPipe> pipe;
            mode_t kind = S_IFIFO;
            if (made == "named pipe" || made == "link to a named pipe") {
                const QString pipePath = dir.filePath(QStringLiteral("pipe"));
                pipe.emplace(QFile::encodeName(pipePath).toStdString(), kReaderComesAfter);
                ASSERT_TRUE(pipe->Made());
                if (made == "named pipe")
                    name = pipePath;
                else
                    ASSERT_TRUE(QFile::link(pipePath, name));
            } else if (made == "folder") {
                ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("target")));
                kind = S_IFDIR;
            } else {
                // A device node of its own (the null device's numbers): a save that
                // replaced it would replace nothing of the machine's.
                if (::mknod(QFile::encodeName(name).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
                    ADD_FAILURE() << "cannot make a device node here (the test needs root)";
                    continue;
                }
                kind = S_IFCHR;
            }

            TestWindow w;
            w.dialogs->fileNames = {name};
            command.press(*w.window);
            if (pipe) {
                const testsupport::LateReaderPipe::Seen seen = pipe->Finish();
                EXPECT_FALSE(seen.writerOpened) << "the save opened the pipe and waited in it until the test's "
                                                   "reader came; it wrote "
                                                << seen.bytes << " bytes";
            }
            ASSERT_EQ(w.dialogs->messages.size(), 1) << w.dialogs->messages.join('\n').toStdString();
            EXPECT_EQ(w.dialogs->messages[0].toStdString(),
                      QStringLiteral("\"%1\" was not saved: it is %2, not a file. Choose a new name or an "
                                     "existing file.")
                          .arg(name, QString::fromLatin1(c.what))
                          .toStdString());
            EXPECT_EQ(kindOf(name), kind) << "what was there was replaced";
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot).size(),
                      made == "link to a named pipe" ? 2 : 1)
                << "something else was written";
        }
    }
}

// The check lets through what a save is for: a new name, and a regular file, also
// behind a link, which is replaced.
TEST(SaveTarget, ANewNameOrARegularFileIsSaved)
{
    for (const SaveCommand& command : kSaveCommands) {
        for (const std::string made : {"new name", "regular file", "link to a regular file"}) {
            SCOPED_TRACE(std::string(command.name) + " onto a " + made);
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("old.") + command.suffix);
            QString name = file;
            if (made != "new name") {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("the user's own file\n");
            }
            if (made == "link to a regular file") {
                name = dir.filePath(QStringLiteral("link.") + command.suffix);
                ASSERT_TRUE(QFile::link(file, name));
            }
            TestWindow w;
            w.dialogs->fileNames = {name};
            command.press(*w.window);
            EXPECT_TRUE(w.dialogs->messages.isEmpty()) << w.dialogs->messages.join('\n').toStdString();
            EXPECT_EQ(kindOf(file), mode_t(S_IFREG));
            const QByteArray saved = contents(file);
            EXPECT_FALSE(saved.isEmpty());
            EXPECT_NE(saved, QByteArray("the user's own file\n"));
        }
    }
}
