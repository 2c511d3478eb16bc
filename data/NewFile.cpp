#include "data/NewFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Errors.h"
#include "platform/text/SystemError.h"

namespace data {
namespace {

struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

QString native(const QString& path) { return QDir::toNativeSeparators(path); }
[[noreturn]] void fail(const QString& what, const QString& path, int err) {
    throw platform::IoError(what.arg(native(path), platform::text::systemErrorText(err)));
}

[[noreturn]] void exists(const QString& path) {
    throw platform::IoError(
        QCoreApplication::translate("data::NewFile", "%1 already exists; it is left as it is.")
            .arg(native(path)));
}

// Contents and size on the disk before the name appears: a name never points at a partial file,
// also after a power cut.
void writeAndSync(int fd, QByteArrayView bytes, const QString& path) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(QCoreApplication::translate("data::NewFile", "Cannot write %1: %2."), path, errno);
        }
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        fail(QCoreApplication::translate("data::NewFile", "Cannot write %1: %2."), path, errno);
}

// Returns false where the file system or the system has no unnamed files.
bool placeUnnamed(int dir, const QByteArray& name, QByteArrayView bytes, const QString& path) {
    Fd f(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
    if (f.fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
        fail(QCoreApplication::translate("data::NewFile", "Cannot create %1: %2."), path, errno);
    }
    writeAndSync(f.fd, bytes, path);
    // linkat(AT_EMPTY_PATH) would need a privilege; the /proc name of the descriptor does not.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(f.fd);
    if (::linkat(AT_FDCWD, self.constData(), dir, name.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
    const int err = errno;
    if (err == EEXIST) exists(path);
    if (::access("/proc/self/fd", F_OK) != 0 || err == EPERM || err == EOPNOTSUPP) return false;
    fail(QCoreApplication::translate("data::NewFile", "Cannot create %1: %2."), path, err);
}

void placeNamed(int dir, const QByteArray& name, QByteArrayView bytes, const QString& path) {
    // Hidden, and named after its target, so a leftover of a killed run is easy to place.
    QByteArray temp;
    Fd f;
    for (int attempt = 0; f.fd < 0; ++attempt) {
        temp = '.' + name + ".new-" + QByteArray::number(QRandomGenerator::system()->generate(), 36);
        f.fd = ::openat(dir, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (f.fd < 0 && (errno != EEXIST || attempt == 100))
            fail(QCoreApplication::translate("data::NewFile", "Cannot create %1: %2."), path, errno);
    }
    struct Cleanup {
        int dir;
        const QByteArray& temp;
        ~Cleanup() { ::unlinkat(dir, temp.constData(), 0); }
    } cleanup{dir, temp};
    writeAndSync(f.fd, bytes, path);

    // Both refuse an existing name; a hard link is the older and more widely supported of the two.
    if (::linkat(dir, temp.constData(), dir, name.constData(), 0) == 0) return;
    int err = errno;
    if (err == EPERM || err == EOPNOTSUPP || err == EMLINK) {  // no hard links here
        if (::renameat2(dir, temp.constData(), dir, name.constData(), RENAME_NOREPLACE) == 0) return;
        err = errno;
    }
    if (err == EEXIST) exists(path);
    fail(QCoreApplication::translate("data::NewFile", "Cannot create %1: %2."), path, err);
}

}  // namespace

void writeNewFile(const QString& path, QByteArrayView bytes, TempFile how) {
    // No check beforehand: the link that gives the name is the check, and it also sees a file that
    // appears while this one is written, or a dangling link that would lead somewhere else.
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    Fd dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0)
        fail(QCoreApplication::translate("data::NewFile", "Cannot open the folder %1: %2."), folder, errno);
    const QByteArray name = QFile::encodeName(info.fileName());
    if (how == TempFile::Named || !placeUnnamed(dir.fd, name, bytes, path))
        placeNamed(dir.fd, name, bytes, path);
    // The new name itself on the disk. Some file systems cannot sync a folder; the file is there anyway.
    ::fsync(dir.fd);
}

}  // namespace data
