#pragma once
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Makes `folder` read-only for the life of the object, as a read-only disk is: writes into it
// fail with "Read-only file system" even for root, who ignores the folder's rights. Root gets
// a read-only bind mount of the folder over itself, in a mount namespace of the calling
// thread alone; anyone else gets the folder's write rights taken away ("Permission denied").
// When neither can be had, ok() is false and why() says why, for the test to skip.
//
// The namespace's mounts are made private first, so no other process sees the bind. In a
// chroot whose root is no mount point (a build root made by debootstrap, say) the mount that
// holds the folder lies outside it and cannot be reached to make it private. The folder's bind
// then reaches the namespaces that share that mount, as a plain bind of the folder over
// itself, writable as the folder always was (making a mount read-only travels to no other
// namespace), and its removal at the end reaches them too.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : m_path(QFile::encodeName(folder))
    {
        if (geteuid() != 0) {
            struct stat st {};
            m_byRights = ::stat(m_path.constData(), &st) == 0 && ::chmod(m_path.constData(), 0555) == 0;
            m_mode = st.st_mode & 07777;
            if (!m_byRights)
                m_why = systemWords("cannot take the folder's write rights away");
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0) {
            m_why = systemWords("no mount namespace of its own");
            return;
        }
        const bool rootPrivate = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!rootPrivate && errno != EINVAL) {   // EINVAL: "/" is no mount point
            m_why = systemWords("cannot keep mounts private");
            return;
        }
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0) {
            m_why = systemWords("cannot bind the folder");
            return;
        }
        m_mounted = true;
        if (::mount(nullptr, m_path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            m_why = systemWords("cannot make the folder's mount read-only");
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        if (m_byRights)
            ::chmod(m_path.constData(), m_mode);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    // The system's words for a write refused in the folder.
    QString refusal() const
    {
        return QString::fromLocal8Bit(std::strerror(m_mounted ? EROFS : EACCES));
    }

private:
    static QString systemWords(const char* what)
    {
        return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
    }

    QByteArray m_path;
    QString m_why;
    bool m_mounted = false;
    bool m_byRights = false;
    mode_t m_mode = 0;
};

}  // namespace platform
