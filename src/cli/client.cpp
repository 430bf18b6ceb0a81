// talmormap-tool client: plays the game client of the client link, for users and tests. It
// listens on the link's local name, prints every message a map sends it ("hello", "goodbye",
// "position X,Y", "message CODE VALUE" for other codes), one a line, and answers each with 0. Each
// line "position X,Y" read on standard input is sent to the map that said hello last. It ends at
// the end of standard input.
#include "app/clientlinkpeer.h"
#include "app/clientlinkwire.h"
#include "cli/commands.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

#ifndef _WIN32

namespace {

// Works from Qt's event loop: the server's signal leads to OnConnection, each socket's data to
// OnFrames, and standard input to OnInput and OnLine. The two directions meet in m_pMap, which
// OnFrames sets on a hello and OnLine writes to. Listen must succeed before the loop starts; when
// it fails, GetError has the reason.
class CClientPlayer : public QObject
{
public:
    bool Listen(const QString& path)
    {
        // A name someone answers on is taken; one nobody answers on is a leftover of a client
        // that ended without closing it.
        QLocalSocket probe;
        // The probe has to come before removeServer, which would otherwise take the name away from
        // a client that is still running. It waits at most 250 milliseconds.
        probe.connectToServer(path);
        if (probe.waitForConnected(250)) {
            m_sError = "another client listens on '" + path.toStdString() + "'";
            return false;
        }
        QLocalServer::removeServer(path);
        // Has to be set before listen, which applies it when it creates the socket.
        m_Server.setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_Server.listen(path)) {
            m_sError = "can't listen on '" + path.toStdString() + "': " + m_Server.errorString().toStdString();
            return false;
        }
        connect(&m_Server, &QLocalServer::newConnection, this, &CClientPlayer::OnConnection);
        m_pInput = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(m_pInput.get(), &QSocketNotifier::activated, this, &CClientPlayer::OnInput);
        return true;
    }
    const std::string& GetError() const { return m_sError; }

private:
    void OnConnection()
    {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* socket = m_Server.nextPendingConnection()) {
            // A refused peer is dropped before its signals are connected, so none of its data is
            // handled.
            if (!IsPeerSameUser(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { OnFrames(socket); });
            // Only the current map is forgotten; when an older connection closes, the map that
            // said hello later stays.
            connect(socket, &QLocalSocket::disconnected, this, [this, socket]() {
                if (m_pMap == socket)
                    m_pMap = nullptr;
                socket->deleteLater();
            });
        }
    }

    void OnFrames(QLocalSocket* socket)
    {
        // Kept per socket because a read may end inside a frame; the rest waits here for the next
        // readyRead.
        QByteArray& buffer = m_Buffers[socket];
        buffer += socket->readAll();
        while (buffer.size() >= CClientLinkFrame::SIZE) {
            const CClientLinkFrame frame = CClientLinkFrame::Decode(reinterpret_cast<const uint8_t*>(buffer.constData()));
            // The frame is already decoded into its own copy, so its bytes can go now. This also
            // has to come before the continue below, or the loop would see the same frame again.
            buffer.remove(0, CClientLinkFrame::SIZE);
            if (frame.message != CLIENT_LINK_MESSAGE || frame.kind != CClientLinkFrame::MESSAGE)
                continue; // answers to our positions are not used
            switch (frame.code) {
            case CLIENT_LINK_HELLO:
                std::printf("hello\n");
                m_pMap = socket;
                break;
            case CLIENT_LINK_GOODBYE:
                std::printf("goodbye\n");
                if (m_pMap == socket)
                    m_pMap = nullptr;
                break;
            case CLIENT_LINK_POSITION:
                std::printf("position %d,%d\n", UnpackClientX(frame.value), UnpackClientY(frame.value));
                break;
            default:
                std::printf("message %lld %lld\n", (long long)frame.code, (long long)frame.value);
                break;
            }
            // Output to a pipe is buffered, so without the flush a reading program would get the
            // line late.
            std::fflush(stdout);
            // The answer repeats the message's code with the value 0, and unknown codes are
            // answered too.
            CClientLinkFrame::Write(*socket, CClientLinkFrame::ANSWER, frame.code, 0);
        }
    }

    void OnInput()
    {
        char chunk[4096];
        // A single read for each activation: a second one could block the event loop. Input left
        // over activates the notifier again.
        ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // The end of input and a read error both end the program.
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        m_sInput.append(chunk, size_t(count));
        size_t end;
        // A chunk may hold several lines or part of one; an unfinished line stays in m_sInput
        // until its newline arrives.
        while ((end = m_sInput.find('\n')) != std::string::npos) {
            std::string line = m_sInput.substr(0, end);
            m_sInput.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            OnLine(line);
        }
    }

    void OnLine(const std::string& line)
    {
        int x = 0, y = 0;
        char rest = 0;
        // The final %c catches trailing text: "position 5,6 x" converts three fields and is
        // refused, while blanks at the end still give two. The limits take in both signed and
        // unsigned 16-bit values.
        if (std::sscanf(line.c_str(), "position %d,%d %c", &x, &y, &rest) != 2 || x < -32768 || x > 65535 ||
            y < -32768 || y > 65535) {
            // The result is not used: a bad line is reported and reading goes on.
            CommandFailure("client", "not a line 'position X,Y': '" + line + "'", 0);
            return;
        }
        if (m_pMap == nullptr) {
            CommandFailure("client", "no map has said hello; position " + std::to_string(x) + "," +
                                         std::to_string(y) + " not sent", 0);
            return;
        }
        CClientLinkFrame::Write(*m_pMap, CClientLinkFrame::MESSAGE, CLIENT_LINK_POSITION, PackClientPosition(x, y));
    }

    QLocalServer m_Server;
    std::unique_ptr<QSocketNotifier> m_pInput;
    std::map<QLocalSocket*, QByteArray> m_Buffers;
    // The map that said hello last, or null. Not owned, so it must be cleared before its socket is
    // deleted.
    QLocalSocket* m_pMap = nullptr;
    std::string m_sInput;
    std::string m_sError;
};

} // namespace

#endif

int RunClient(int argc, char** argv)
{
    if (argc > 1)
        return BadArguments("client", std::string("unexpected argument '") + argv[1] + "'", CLIENT_USAGE);
#ifdef _WIN32
    return CommandFailure("client", "on Windows the link runs on window messages; this client listens on a socket",
                          1);
#else
    // Qt keeps references to these two, so they must outlive app; the program's own arguments are
    // not passed on.
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    QCoreApplication app(appArgc, appArgv);
    // Declared after app so that it is destroyed first, while the application object its sockets
    // need still exists.
    CClientPlayer player;
    if (!player.Listen(GetClientLinkSocketPath()))
        return CommandFailure("client", player.GetError(), 1);
    std::printf("listening on %s\n", qPrintable(GetClientLinkSocketPath()));
    std::fflush(stdout);
    return app.exec();
#endif
}
