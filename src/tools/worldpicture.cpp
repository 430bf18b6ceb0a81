/*
 * Supplies the overview image, either from a cached PNG or by building it on a worker thread.
 * Start accepts the cache only if the key stored in it equals the key of the files now open;
 * otherwise Build works on its own copy of the files and queues Deliver on this object's thread.
 * Deliver alone stores the built image, so m_Image is not touched by the worker.
 */
#include "tools/worldpicture.h"

#include "clientdata/clientsourcecopy.h"
#include "survey/worldoverview.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstring>
#include <vector>

namespace {

constexpr const char* kKeyText = "TalmorMapKey";
// The files the picture is made of.
constexpr int kSlots[] = {VERFILE_MAP, VERFILE_STAIDX, VERFILE_STATICS, VERFILE_RADARCOL, VERFILE_VERDATA};

} // namespace

CWorldPicture::CWorldPicture(QObject* parent) : QObject(parent) {}

CWorldPicture::~CWorldPicture()
{
    // Stop first, then join: the thread uses this object's members and must end before they go.
    m_bStop = true;
    WaitForBuild();
}

void CWorldPicture::WaitForBuild()
{
    if (m_Thread.joinable())
        m_Thread.join();
}

QString CWorldPicture::MakeKey(const CClientFiles& files)
{
    QString key;
    for (int slot : kSlots) {
        // Each open file adds a line with its path, size and modification time, so a change in one
        // of these makes the cached picture stale. Files that are not open add nothing.
        const CGFile& file = files.GetFile(slot);
        if (!file.IsOpen())
            continue;
        const QFileInfo info(QString::fromLocal8Bit(file.GetFilePath().GetPtr()));
        key += QStringLiteral("%1 %2 %3\n")
                   .arg(info.absoluteFilePath())
                   .arg(info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch());
    }
    return key;
}

QString CWorldPicture::GetCachePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("world-overview.png"));
}

void CWorldPicture::Start(const CClientFiles& files)
{
    // The thread stays joinable until it has been joined, so a second Start during a build does
    // nothing.
    if (m_Thread.joinable())
        return;
    const QString key = MakeKey(files);
    const QImage cached(GetCachePath(), "png");
    if (!cached.isNull() && cached.text(QString::fromLatin1(kKeyText)) == key) {
        if (cached.width() == CWorldOverview::WIDTH && cached.height() == CWorldOverview::HEIGHT) {
            m_Image = cached.convertToFormat(QImage::Format_RGB555);
            // On this path Ready is emitted before Start returns, so receivers must be connected
            // beforehand.
            emit Ready();
            return;
        }
    }
    m_pSource = std::make_unique<CClientSourceCopy>();
    m_pSource->Open(files, CLIENT_FILES_MAP_MASK | (1u << VERFILE_VERDATA));
    m_bStop = false;
    m_Thread = std::thread(&CWorldPicture::Build, this, key);
}

void CWorldPicture::Build(QString key)
{
    std::vector<uint16_t> pixels;
    // A build that reports false delivers nothing, and Ready is not emitted.
    if (!CWorldOverview::Build(m_pSource->GetSource(), pixels, m_bStop))
        return;
    QImage image(CWorldOverview::WIDTH, CWorldOverview::HEIGHT, QImage::Format_RGB555);
    // Copied row by row because QImage aligns each scan line to four bytes, while the source rows
    // are packed at two bytes a pixel.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), pixels.data() + size_t(y) * CWorldOverview::WIDTH,
                    size_t(CWorldOverview::WIDTH) * 2);
    // Handed to the user-interface thread; dropped there when this object is gone by then.
    QMetaObject::invokeMethod(
        this, [this, image, key]() { Deliver(image, key); }, Qt::QueuedConnection);
}

void CWorldPicture::Deliver(const QImage& image, const QString& key)
{
    // Queuing this call was the thread's last step, so the join is short. It must precede the
    // reset, since the thread reads from m_pSource.
    WaitForBuild();
    m_pSource.reset();
    m_Image = image;
    // The cache is a convenience: a folder that cannot be written only costs the next start a build.
    QDir().mkpath(QFileInfo(GetCachePath()).absolutePath());
    QImage stored = image.convertToFormat(QImage::Format_RGB32);
    stored.setText(QString::fromLatin1(kKeyText), key);
    // QSaveFile writes to a temporary file and replaces the cache only on commit, so a failed save
    // leaves the previous file as it was.
    QSaveFile file(GetCachePath());
    if (file.open(QIODevice::WriteOnly) && stored.save(&file, "png"))
        file.commit();
    emit Ready();
}
