/*
 * Checks the lock that lets one copy of the program run at a time, with SingleInstance objects in
 * this one process playing the copies. A false answer from anotherCopyRunning() means the copy may
 * go on, either because it holds the lock or because no lock could be had. The tests therefore
 * also look at failure(), at path(), at the file system and at the lock from outside. Those that
 * spoil files or folders are skipped on Windows, where a mutex does the work.
 */
#include "shell/qt/singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using zuvka::SingleInstance;

namespace {

#ifndef Q_OS_WIN

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison with
// the expected bytes fails visibly.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// lstat() looks at the path itself, so a symlink gives false even when it points at a regular
// file.
bool isRegularFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a lock on `path` could be taken now, from outside the object.
bool lockIsFree(const QString& path)
{
    // flock() needs no write access, so a read-only descriptor will do. A path that cannot be
    // opened gives false, which means that a true result also proves the file exists.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // flock() ties a lock to the open file, not to the process, so this new descriptor conflicts
    // with one held elsewhere in the same process. LOCK_NB answers at once instead of waiting, and
    // the close gives back a lock the probe itself obtained.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}
#endif

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void oneCopyAtATime();
    void whateverTheFileHoldsNobodyIsLockedOut_data();
    void whateverTheFileHoldsNobodyIsLockedOut();
    void aCopyThatCannotTakeTheLockSaysWhy_data();
    void aCopyThatCannotTakeTheLockSaysWhy();
    void unusableRuntimeDirectoryLocksNothing_data();
    void unusableRuntimeDirectoryLocksNothing();
};

// The lock is the kernel's: a second holder is refused while the first
// lives, and the file outlives every holder.
void TestSingleInstance::oneCopyAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuvka.lock"));
    {
        // The inner block ends the lives of all these objects before the checks below, which need
        // the lock to be released.
        SingleInstance first(path);
        QVERIFY(!first.anotherCopyRunning());
#ifndef Q_OS_WIN
        QVERIFY(!lockIsFree(path));
#endif
        SingleInstance second(path);
        QVERIFY(second.anotherCopyRunning());
        QVERIFY(second.anotherCopyRunning()); // asked again, the same answer
        // The refused second copy must not disturb the holder, and the holder must not count its
        // own lock as another copy.
        QVERIFY(!first.anotherCopyRunning());
        SingleInstance elsewhere(dir.filePath(QStringLiteral("other.lock")));
        QVERIFY(!elsewhere.anotherCopyRunning()); // a lock of another name is another lock
#ifndef Q_OS_WIN
        // Masks out the owner's bits and expects nothing to remain: group and others may neither
        // read nor write the lock file.
        QCOMPARE(QFileInfo(path).permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
#endif
    }
#ifdef Q_OS_WIN
    QVERIFY(!QFileInfo::exists(path)); // a mutex, no file
#else
    QVERIFY(isRegularFile(path));
    QVERIFY(lockIsFree(path));
#endif
    // The file left behind by the earlier holders does not count as a running copy; only a held
    // lock does.
    SingleInstance third(path);
    QVERIFY(!third.anotherCopyRunning());
}

void TestSingleInstance::whateverTheFileHoldsNobodyIsLockedOut_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty file") << "empty";
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("another copy's old lock text") << "pid";
    QTest::newRow("unreadable by its owner") << "mode000";
    QTest::newRow("dangling symlink") << "dangling";
    QTest::newRow("symlink to a file elsewhere") << "symlink";
    QTest::newRow("FIFO") << "fifo";
}

void TestSingleInstance::whateverTheFileHoldsNobodyIsLockedOut()
{
#ifdef Q_OS_WIN
    QSKIP("Windows locks with a named mutex: there is no lock file to spoil");
#else
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuvka.lock"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QByteArray target = QFile::encodeName(elsewhere);
    const QByteArray lock = QFile::encodeName(path);
    // True only when the file opened and took all the bytes. With empty bytes it compares 0 with 0
    // and simply creates the file.
    auto write = [](const QString& p, const QByteArray& bytes) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // Puts one kind of obstacle at the lock path. The garbage needs its explicit length of 12
    // because it holds a zero byte, where a plain C string would end after two bytes. The "pid"
    // text names this very process, which is alive, so code that trusted the text would refuse the
    // copy.
    if (kind == u"empty")
        QVERIFY(write(path, {}));
    else if (kind == u"garbage")
        QVERIFY(write(path, QByteArray("\xff\xfe\0garbage\n\n", 12)));
    else if (kind == u"pid")
        QVERIFY(write(path, QByteArray::number(qint64(::getpid())) + "\nzuvka\nhost\n"));
    else if (kind == u"mode000")
        QVERIFY(write(path, {}) && ::chmod(lock.constData(), 0) == 0);
    else if (kind == u"dangling")
        QCOMPARE(::symlink(target.constData(), lock.constData()), 0);
    else if (kind == u"symlink")
        QVERIFY(write(elsewhere, "keep") && ::symlink(target.constData(), lock.constData()) == 0);
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(lock.constData(), 0600), 0);

    SingleInstance first(path);
    QVERIFY(!first.anotherCopyRunning());
    // The answer above is also false when the lock could not be taken; the empty failure text
    // shows that it was.
    QCOMPARE(first.failure(), QString());
    // A symlink is never followed: what it pointed at is left as it was.
    if (kind == u"dangling")
        QVERIFY(!QFileInfo::exists(elsewhere));
    if (kind == u"symlink")
        QCOMPARE(bytesOf(elsewhere), QByteArray("keep"));
    // The lock works from then on.
    QVERIFY(isRegularFile(path));
    QVERIFY(!lockIsFree(path));
    // The temporary object asks while first still holds the lock, and is gone at the end of the
    // statement.
    QVERIFY(SingleInstance(path).anotherCopyRunning());
#endif
}

void TestSingleInstance::aCopyThatCannotTakeTheLockSaysWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("a folder in its place") << "folder" << QStringLiteral("（フォルダーです）");
    // Copies make way one at a time, under a lock on the folder.
    QTest::newRow("a symlink, the folder held by another program")
        << "held" << QStringLiteral("（ほかのプログラムが使い続けています）");
}

void TestSingleInstance::aCopyThatCannotTakeTheLockSaysWhy()
{
#ifdef Q_OS_WIN
    QSKIP("Windows locks with a named mutex: no lock file to stand in the way");
#else
    QFETCH(QString, kind);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zuvka.lock"));
    const QByteArray lock = QFile::encodeName(path);
    int holder = -1;
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        // The target does not exist. A dangling symlink alone is no obstacle, as the test above
        // shows; what stops the copy here is the lock held on the folder.
        QCOMPARE(::symlink("elsewhere", lock.constData()), 0);
        holder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }
    SingleInstance first(path);
    QElapsedTimer timer;
    timer.start();
    // A lock that cannot be had does not refuse the copy: the answer is false and the reason goes
    // to failure().
    QVERIFY(!first.anotherCopyRunning());
    const qint64 ms = timer.elapsed();
    const QString failure = first.failure();
    // The folder is released before the checks, since a failing one returns early and would leave
    // the descriptor open.
    if (holder >= 0)
        ::close(holder);
    qInfo() << failure << "after" << ms << "ms";
    // The message must quote the full path in 「」 and end with the row's reason followed by a full
    // stop.
    QVERIFY2(failure.contains(QStringLiteral("「%1」").arg(path)) && failure.endsWith(why + u'。'),
             qPrintable(failure));
    QVERIFY(ms < 10000); // a bounded wait, not a hang
    // What stood there is left as it was.
    struct stat st {};
    QCOMPARE(::lstat(lock.constData(), &st), 0);
    QVERIFY(kind == u"folder" ? S_ISDIR(st.st_mode) : S_ISLNK(st.st_mode));
#endif
}

void TestSingleInstance::unusableRuntimeDirectoryLocksNothing_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("unset"); // XDG_RUNTIME_DIR unset: Qt's own folder is spoiled
    QTest::newRow("open to others") << "0777" << false;
    QTest::newRow("owned by another user") << "owner" << false;
    QTest::newRow("a symlink to a private folder") << "symlink" << false;
    QTest::newRow("unset, Qt's folder open to others") << "0777" << true;
    QTest::newRow("unset, Qt's folder owned by another") << "owner" << true;
}

// Anyone else could hold a lock there: no copy is refused, and nothing is
// written there.
void TestSingleInstance::unusableRuntimeDirectoryLocksNothing()
{
#ifdef Q_OS_WIN
    QSKIP("Windows locks with a mutex in the user's session, in no folder");
#else
    QFETCH(QString, state);
    QFETCH(bool, unset);
    QTemporaryDir tmp;
    // Qt falls back to TMPDIR/runtime-USER; that one is kept inside this
    // test's folder too.
    const QString fallback = tmp.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkdir(fallback));
    // Qt puts the name of the effective user into the folder's name, so it is looked up the same
    // way; otherwise the wrong folder would be spoiled.
    const passwd* user = ::getpwuid(::geteuid());
    QVERIFY(user);
    const QString runtime =
        unset ? fallback + QStringLiteral("/runtime-") + QFile::decodeName(user->pw_name)
              : tmp.filePath(QStringLiteral("runtime"));
    const QString real = tmp.filePath(QStringLiteral("real"));
    QVERIFY(QDir().mkdir(runtime) && QDir().mkdir(real));
    // Both folders start out private whatever the umask is, so that the change made for the row's
    // state is the only thing wrong with them.
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
    QVERIFY(::chmod(QFile::encodeName(real).constData(), 0700) == 0);
    if (state == u"0777") {
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0777) == 0);
    } else if (state == u"owner") {
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QVERIFY(::chown(QFile::encodeName(runtime).constData(), 65534, 65534) == 0);
    } else {
        // The link takes the folder's place and leads to a private one, so the link itself is the
        // only ground for turning it down.
        QVERIFY(QDir(runtime).removeRecursively());
        QVERIFY(QFile::link(real, runtime));
    }
    // The environment is shared with the later rows. Both variables are put back before the first
    // check that could return early.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    if (unset)
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("TMPDIR", QFile::encodeName(fallback));
    // Built without a path, so it picks the place itself; the variables must be set by now.
    SingleInstance first;
    const bool refused = first.anotherCopyRunning();
    const QString path = first.path();
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTmp);
    QVERIFY(!refused);
    qInfo() << "lock file:" << (path.isEmpty() ? QStringLiteral("none") : path);
    // With the variable unset, the spoiled folder is the fallback itself and no lock file remains
    // possible. Otherwise a lock under the fallback is also accepted, but not one in the spoiled
    // folder.
    if (unset)
        QVERIFY2(path.isEmpty(), qPrintable(path));
    else
        QVERIFY2(path.isEmpty() || path.startsWith(fallback + u'/'), qPrintable(path));
    // QDir::System adds sockets, FIFOs and broken links, which a plain listing would leave out.
    QVERIFY(
        QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    QVERIFY(QDir(real).isEmpty());
#endif
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
