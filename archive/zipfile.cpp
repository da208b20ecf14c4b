/*
 * Builds and reads zip archives through libzip, turning its error codes into ZipError texts. A
 * ZipWriter only queues sources in addFile; reading and writing happen in close(), and a writer
 * destroyed before a successful close() discards what it queued. A ZipReader opens with
 * consistency checks, lists entries with entries(), and sends content through readEntry, which
 * holds each entry to the size it declares. extract and verify differ just in the sink they give
 * readEntry: one writes to a file, the other drops the bytes.
 */
#include "archive/zipfile.h"

#include "platform/drive/wholefile.h"

#include <QFile>
#include <QSet>
#include <sys/stat.h>
#include <zip.h>

namespace archive {

namespace {

QString libzipError(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

// A failed zip_open leaves no archive to ask for a message, just a number, so a temporary
// zip_error_t is built from it. The text is copied into a QString before zip_error_fini releases
// the struct that owns it.
QString openError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// The first name an archive holds twice, read with the check that refused it left off.
QString repeatedName(const QString& path)
{
    int code = 0;
    // Without ZIP_CHECKCONS libzip accepts the repeated name, so the archive can be walked to find
    // it. If even this open fails the result is empty.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return {};
    QSet<QByteArray> seen;
    QString repeated;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && repeated.isEmpty(); ++i) {
        // Raw bytes are compared, so no character conversion can make two different names look
        // alike; the name is converted just for the message.
        const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (name && !seen.contains(name))
            seen.insert(name);
        else if (name)
            repeated = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    }
    zip_discard(archive);
    return repeated;
}

// The state pointer is the std::function that ZipWriter::close registered.
void reportProgress(zip_t*, double share, void* state)
{
    (*static_cast<const std::function<void(double)>*>(state))(share);
}

}  // namespace

ZipWriter::ZipWriter(const QString& path) : m_path(path)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip)
        throw ZipError(QStringLiteral("Cannot create the archive %1: %2").arg(path, openError(code)));
}

ZipWriter::~ZipWriter()
{
    if (m_zip)
        zip_discard(m_zip);
}

void ZipWriter::addFile(const QString& sourcePath, const QString& storedName)
{
    // Start 0 and length -1 take the file from its beginning to its end.
    zip_source_t* source = zip_source_file(m_zip, QFile::encodeName(sourcePath).constData(), 0, -1);
    if (!source)
        throw ZipError(QStringLiteral("Cannot read %1: %2").arg(sourcePath, libzipError(m_zip)));
    const QByteArray name = storedName.toUtf8();
    if (zip_file_add(m_zip, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        // The archive takes over the source only when the add succeeds; after a failure it is
        // still ours and has to be freed here.
        zip_source_free(source);
        throw ZipError(QStringLiteral("Cannot add %1 to the archive: %2").arg(sourcePath, libzipError(m_zip)));
    }
    ++m_count;
}

void ZipWriter::close(const std::function<void(double)>& progress)
{
    // Passing the address of the caller's function works because the callback fires inside
    // zip_close, while `progress` is still alive. 0.01 limits calls to steps of about one percent.
    if (progress)
        zip_register_progress_callback_with_state(m_zip, 0.01, reportProgress, nullptr,
                                                  const_cast<std::function<void(double)>*>(&progress));
    if (zip_close(m_zip) < 0)
        throw ZipError(QStringLiteral("Cannot write the archive %1: %2").arg(m_path, libzipError(m_zip)));
    // A successful zip_close has freed the handle, so it is cleared to keep the destructor from
    // discarding it again. After a failure it stays set, for the error text above and for the
    // destructor.
    m_zip = nullptr;
}

ZipReader::ZipReader(const QString& path) : m_path(path)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip && code == ZIP_ER_EXISTS)
        throw ZipError(QStringLiteral("The archive %1 holds two entries named %2").arg(path, repeatedName(path)));
    if (!m_zip)
        throw ZipError(QStringLiteral("Cannot open the archive %1: %2").arg(path, openError(code)));
}

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

QList<ZipEntry> ZipReader::entries() const
{
    QList<ZipEntry> list;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(m_zip, i, 0, &stat) < 0)
            throw ZipError(QStringLiteral("Cannot read entry %1 of %2: %3").arg(i).arg(m_path, libzipError(m_zip)));
        ZipEntry entry;
        entry.index = i;
        entry.storedName = QString::fromUtf8(stat.name);
        // Without a recorded size 0 is taken, so readEntry then accepts the entry only if it
        // yields no bytes.
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_zip, i, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
            // Tools that keep only the permission bits leave the type out: a plain file.
            const mode_t mode = attributes >> 16;
            // The Unix mode sits in the upper 16 bits. Attributes 0xA1FF0000 give mode 0xA1FF,
            // whose type bits 0xA000 mean a symbolic link, so regularFile becomes false;
            // 0x81A40000 gives type 0x8000, a plain file.
            entry.regularFile = (mode & S_IFMT) == 0 || S_ISREG(mode);
        }
        // Checked last, so a trailing slash marks a folder whatever the attributes said.
        if (entry.storedName.endsWith(u'/'))
            entry.regularFile = false;
        list.append(entry);
    }
    return list;
}

void ZipReader::readEntry(const ZipEntry& entry, const std::function<void(const char*, qint64)>& sink) const
{
    zip_file_t* file = zip_fopen_index(m_zip, entry.index, 0);
    if (!file)
        throw ZipError(QStringLiteral("Cannot read %1 in the archive: %2").arg(entry.storedName, libzipError(m_zip)));
    char buffer[64 * 1024];
    quint64 total = 0;
    for (;;) {
        // One byte more than declared is enough to tell an entry that lies about its size.
        const zip_int64_t read = zip_fread(file, buffer, sizeof buffer);
        if (read < 0) {
            const QString problem = QString::fromUtf8(zip_error_strerror(zip_file_get_error(file)));
            zip_fclose(file);
            throw ZipError(QStringLiteral("%1 in the archive is damaged: %2").arg(entry.storedName, problem));
        }
        if (read == 0)
            break;
        total += quint64(read);
        // Tested before the sink is called, so a sink never receives a byte beyond the declared
        // size.
        if (total > entry.size) {
            zip_fclose(file);
            throw ZipError(QStringLiteral("%1 in the archive is larger than it declares").arg(entry.storedName));
        }
        sink(buffer, read);
    }
    zip_fclose(file);
    if (total != entry.size)
        throw ZipError(QStringLiteral("%1 in the archive is shorter than it declares").arg(entry.storedName));
}

void ZipReader::extract(const ZipEntry& entry, const QString& targetPath) const
{
    platform::WholeFile out(targetPath);
    const auto fail = [&] { throw ZipError(QStringLiteral("Cannot write %1: %2").arg(targetPath, out.errorString())); };
    if (!out.open())
        fail();
    readEntry(entry, [&](const char* data, qint64 size) {
        if (!out.write(QByteArrayView(data, size)))
            fail();
    });
    // Reached only after readEntry has returned, so the size and CRC checks have passed before the
    // target is committed.
    if (!out.commit())
        fail();
}

// Folders, links and other special entries are skipped; the rest are read to the end, which is
// what makes libzip compare the CRC.
void ZipReader::verify() const
{
    for (const ZipEntry& entry : entries())
        if (entry.regularFile)
            readEntry(entry, [](const char*, qint64) {});
}

}  // namespace archive
