// The link to a game client running on the same machine: the map tells the client where it was
// centred, and centres itself where the client says. The client is whatever listens on the local
// name "TALMORCLIENT" of the user (on Windows: the top-level window of that class, through window
// message 1147). A send waits at most kTimeoutMs for the answer; a client that does not answer in
// time is dropped and looked for again by the next send, which then begins with the hello.
#pragma once

#include <QObject>
#include <QByteArray>

#include <cstdint>
#include <deque>
#include <functional>

#ifdef _WIN32
#include <QAbstractNativeEventFilter>
#endif

class QDeadlineTimer;
class QLocalSocket;

class CClientLink : public QObject
#ifdef _WIN32
    ,
                    public QAbstractNativeEventFilter
#endif
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 250;

    // Centres the view on a cell without telling the client.
    using CPositionHandler = std::function<void(int x, int y)>;

    explicit CClientLink(QObject* parent = nullptr);
    ~CClientLink() override;

    // The value of hello and goodbye: the main window's handle.
    void SetWindowHandle(int64_t handle) { m_iWindowHandle = handle; }
    void SetPositionHandler(CPositionHandler handler) { m_PositionHandler = std::move(handler); }

    // Sends one message while ClientLink is on and answers the client's answer, or -1 when nothing
    // was sent or no answer came in time. A client found afresh hears the hello first.
    int64_t SendClientLink(int code, int64_t value);
    void SendHello();
    void SendGoodbye();
    void SendPosition(int x, int y);

    // A message of the client: a position centres the view (answer 0; -1 while ClientLink is
    // off); any other code is answered with 0.
    int64_t OnClientMessage(int64_t code, int64_t value);

    // Whether a client is linked now (found and not yet dropped).
    bool HasClient() const;

#ifdef _WIN32
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    bool FindClient(int deadlineMs);
    void DropClient();
    bool WriteFrame(uint32_t kind, int64_t code, int64_t value);
    // Sends a message and waits for its answer until the deadline.
    bool Exchange(int code, int64_t value, const QDeadlineTimer& deadline, int64_t& answer);
    void ReadFrames();
    void HandleQueued();

    int64_t m_iWindowHandle = 0;
    CPositionHandler m_PositionHandler;
#ifdef _WIN32
    void* m_hClientWnd = nullptr;
#else
    QLocalSocket* m_pSocket = nullptr; // the client found, or null
    QByteArray m_Buffer;               // bytes read and not yet a whole frame
    std::deque<std::pair<int64_t, int64_t>> m_Queued; // the client's messages read during a send
    bool m_bAnswered = false;
    int64_t m_iAnswer = 0;
    bool m_bInSend = false;
#endif
};
