/*
 * Sends a code and a value to the client and returns its answer, and passes positions coming from
 * the client to the position handler. The hello, goodbye and position sends all go through
 * SendClientLink, which looks for a client when none is linked. On Windows it sends a window
 * message, and the client's messages arrive through the native event filter. Elsewhere it blocks
 * on a local socket with m_bInSend set, while ReadFrames sorts what arrives into the awaited
 * answer and a queue of client messages, which HandleQueued works through after the send.
 */
#include "app/clientlink.h"

#include "app/clientlinkpeer.h"
#include "app/clientlinkwire.h"
#include "world/mapsettings.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTimer>

#ifdef _WIN32
#include <QCoreApplication>
#include <windows.h>
#endif

CClientLink::CClientLink(QObject* parent) : QObject(parent)
{
#ifdef _WIN32
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

CClientLink::~CClientLink()
{
#ifdef _WIN32
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
#else
    DropClient();
#endif
}

void CClientLink::SendHello()
{
    SendClientLink(CLIENT_LINK_HELLO, m_iWindowHandle);
}

void CClientLink::SendGoodbye()
{
    SendClientLink(CLIENT_LINK_GOODBYE, m_iWindowHandle);
}

void CClientLink::SendPosition(int x, int y)
{
    // The cell 1000,2 travels as 2 * 65536 + 1000 = 132072; only the low 16 bits of each
    // coordinate are kept.
    SendClientLink(CLIENT_LINK_POSITION, PackClientPosition(x, y));
}

int64_t CClientLink::OnClientMessage(int64_t code, int64_t value)
{
    if (code != CLIENT_LINK_POSITION)
        return 0;
    if (!g_MapSettings.ClientLink)
        return -1;
    // Not validated beyond what centring does: the view keeps its origin on the map.
    if (m_PositionHandler)
        m_PositionHandler(UnpackClientX(value), UnpackClientY(value));
    return 0;
}

#ifdef _WIN32

bool CClientLink::HasClient() const
{
    return m_hClientWnd != nullptr && IsWindow(HWND(m_hClientWnd));
}

int64_t CClientLink::SendClientLink(int code, int64_t value)
{
    if (!g_MapSettings.ClientLink)
        return -1;
    // A window that has gone is forgotten first, so that this same call can look for a new one.
    if (m_hClientWnd != nullptr && !IsWindow(HWND(m_hClientWnd)))
        m_hClientWnd = nullptr;
    auto send = [this](int sendCode, int64_t sendValue, int64_t& answer) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(HWND(m_hClientWnd), CLIENT_LINK_MESSAGE, WPARAM(sendCode), LPARAM(sendValue),
                                 SMTO_ABORTIFHUNG | SMTO_NORMAL, kTimeoutMs, &result)) {
            m_hClientWnd = nullptr; // hung or gone: looked for again by the next send
            return false;
        }
        answer = int64_t(LRESULT(result));
        return true;
    };
    int64_t answer = -1;
    if (m_hClientWnd == nullptr) {
        m_hClientWnd = FindWindowA(CLIENT_LINK_NAME, nullptr);
        if (m_hClientWnd == nullptr)
            return -1;
        // A newly found client gets the hello before anything else, unless the message is itself
        // the hello; the hello's answer is then overwritten by that of the real message.
        if (code != CLIENT_LINK_HELLO && !send(CLIENT_LINK_HELLO, m_iWindowHandle, answer))
            return -1;
    }
    return send(code, value, answer) ? answer : -1;
}

bool CClientLink::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // Only the link's message addressed to the main window is taken; returning true then stops
    // further handling, and the answer goes back to the sender through result.
    if (msg->message != CLIENT_LINK_MESSAGE || int64_t(msg->hwnd) != m_iWindowHandle)
        return false;
    *result = qintptr(OnClientMessage(int64_t(msg->wParam), int64_t(msg->lParam)));
    return true;
}

#else

bool CClientLink::HasClient() const
{
    return m_pSocket != nullptr && m_pSocket->state() == QLocalSocket::ConnectedState;
}

void CClientLink::DropClient()
{
    if (m_pSocket == nullptr)
        return;
    // The member is cleared and the signals are cut before the abort, so that its disconnected
    // signal cannot lead back here. The deletion is deferred because this may run inside one of
    // the socket's own signals. Messages already in m_Queued are kept.
    QLocalSocket* socket = m_pSocket;
    m_pSocket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_Buffer.clear();
}

bool CClientLink::FindClient(int deadlineMs)
{
    auto* socket = new QLocalSocket(this);
    socket->connectToServer(GetClientLinkSocketPath());
    // The socket becomes m_pSocket only once it is connected and its peer is known to run as this
    // user, so no frame is read from another user's process.
    if (!socket->waitForConnected(deadlineMs) || !IsPeerSameUser(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return false;
    }
    m_pSocket = socket;
    m_Buffer.clear();
    // Waiting inside Exchange can emit this signal too; Exchange reads the frames itself then, and
    // the queue has to wait until the send is over.
    connect(socket, &QLocalSocket::readyRead, this, [this]() {
        if (!m_bInSend) {
            ReadFrames();
            HandleQueued();
        }
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket]() {
        // A drop during a send would clear m_pSocket while Exchange is still using it, so
        // SendClientLink does the dropping after a failed send.
        if (m_pSocket == socket && !m_bInSend)
            DropClient();
    });
    return true;
}

void CClientLink::ReadFrames()
{
    if (m_pSocket == nullptr)
        return;
    m_Buffer += m_pSocket->readAll();
    // Reads need not end on a frame boundary: 30 bytes give one frame of 24 and leave 6 in the
    // buffer for the next read.
    while (m_Buffer.size() >= CClientLinkFrame::SIZE) {
        const CClientLinkFrame frame =
            CClientLinkFrame::Decode(reinterpret_cast<const uint8_t*>(m_Buffer.constData()));
        m_Buffer.remove(0, CClientLinkFrame::SIZE);
        if (frame.message != CLIENT_LINK_MESSAGE)
            continue;
        if (frame.kind == CClientLinkFrame::ANSWER) {
            m_bAnswered = true;
            m_iAnswer = frame.value;
        } else if (frame.kind == CClientLinkFrame::MESSAGE) {
            m_Queued.emplace_back(frame.code, frame.value);
        }
    }
}

void CClientLink::HandleQueued()
{
    // Handled after the send that read them has returned, never inside it.
    while (!m_Queued.empty() && !m_bInSend) {
        // Copied and removed before it is handled, so a nested call cannot take the same message
        // twice.
        const auto [code, value] = m_Queued.front();
        m_Queued.pop_front();
        const int64_t answer = OnClientMessage(code, value);
        // Tested again here because the position handler may itself send, and a failed send drops
        // the client.
        if (m_pSocket != nullptr)
            WriteFrame(CClientLinkFrame::ANSWER, code, answer);
    }
}

bool CClientLink::WriteFrame(uint32_t kind, int64_t code, int64_t value)
{
    return CClientLinkFrame::Write(*m_pSocket, kind, code, value);
}

bool CClientLink::Exchange(int code, int64_t value, const QDeadlineTimer& deadline, int64_t& answer)
{
    // Cleared before each message, so that the answer to the hello is not taken for the answer to
    // the message after it.
    m_bAnswered = false;
    if (!WriteFrame(CClientLinkFrame::MESSAGE, code, value))
        return false;
    // One wait may bring only part of a frame, or a message of the client instead of the answer,
    // so the loop goes on until an answer is read, the deadline passes or the connection ends.
    while (!m_bAnswered) {
        const int left = int(deadline.remainingTime());
        if (left <= 0 || m_pSocket->state() != QLocalSocket::ConnectedState)
            return false;
        // Written bytes leave as soon as the socket takes them; then the answer is waited for.
        if (m_pSocket->bytesToWrite() > 0)
            m_pSocket->waitForBytesWritten(left);
        else
            m_pSocket->waitForReadyRead(left);
        ReadFrames();
    }
    answer = m_iAnswer;
    return true;
}

int64_t CClientLink::SendClientLink(int code, int64_t value)
{
    // A send begun during another is refused, since m_bAnswered and m_iAnswer hold the answer to
    // one message at a time.
    if (!g_MapSettings.ClientLink || m_bInSend)
        return -1;
    // Catches a connection that ended during the last send after its answer had arrived, when the
    // disconnected handler left the socket in place.
    if (m_pSocket != nullptr && m_pSocket->state() != QLocalSocket::ConnectedState)
        DropClient();
    // One deadline for the whole send: finding the client, its hello and the message itself.
    const QDeadlineTimer deadline(kTimeoutMs);
    m_bInSend = true;
    int64_t answer = -1;
    bool sent = true;
    if (m_pSocket == nullptr) {
        // The time is shared: if connecting takes 100 of the 250 ms, the hello and the message
        // have 150 ms left together.
        sent = FindClient(int(deadline.remainingTime()));
        if (sent && code != CLIENT_LINK_HELLO)
            sent = Exchange(CLIENT_LINK_HELLO, m_iWindowHandle, deadline, answer);
    }
    if (sent)
        sent = Exchange(code, value, deadline, answer);
    m_bInSend = false;
    // ReadFrames does not match an answer's code to the message sent, so an answer arriving after
    // the deadline would pass for that of the next message; closing the connection prevents this.
    if (!sent) {
        DropClient();
        answer = -1;
    }
    // The client's own messages read meanwhile are handled once this send is over.
    if (!m_Queued.empty())
        QTimer::singleShot(0, this, [this]() { HandleQueued(); });
    return answer;
}

#endif
