// The world overview's picture (CWorldOverview), made once from the loaded client files on a
// thread of its own after start-up and kept in the user's cache folder under a key of the files'
// sizes and times, so that the next start with the same files shows it at once.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class CClientFiles;
class CClientSourceCopy;

class CWorldPicture : public QObject
{
    Q_OBJECT

public:
    explicit CWorldPicture(QObject* parent = nullptr);
    // Stops a build in progress and waits for its thread.
    ~CWorldPicture() override;

    // Takes the cached picture when its key matches the files `files` has open; otherwise builds it
    // from a copy of them in the background and stores it. A start while a build runs is ignored.
    void Start(const CClientFiles& files);
    // Waits until a build in progress has ended (for tests; the picture arrives through Ready).
    void WaitForBuild();

    bool IsReady() const { return !m_Image.isNull(); }
    // 384 x 256 pixels; null until ready.
    const QImage& GetImage() const { return m_Image; }

    // The key of the open client files: name, size and modification time of each, one a line.
    static QString MakeKey(const CClientFiles& files);
    // The cache file: "world-overview.png" in the user's cache folder.
    static QString GetCachePath();

signals:
    void Ready();

private:
    void Build(QString key);
    void Deliver(const QImage& image, const QString& key);

    QImage m_Image;
    std::unique_ptr<CClientSourceCopy> m_pSource;
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
};
