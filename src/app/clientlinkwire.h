// The client link's messages as they travel between the map and a client on the same machine:
// message 1147 with a code and a value, the position packed as x in the low 16 bits and y in the
// high 16 bits. Without window messages they travel as frames on a local socket named
// "TALMORCLIENT" in the user's runtime folder, on which the client listens: every frame a message
// or the answer to one. Shared by the program and the companion's `client` command.
#pragma once

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QString>

#include <cstdint>

inline constexpr uint32_t CLIENT_LINK_MESSAGE = 1024 + 123; // 1147
inline constexpr const char* CLIENT_LINK_NAME = "TALMORCLIENT";

enum ClientLinkCode : int
{
    CLIENT_LINK_HELLO = 0,    // map -> client, value: the map's main window handle
    CLIENT_LINK_GOODBYE = 1,  // map -> client, value: the same handle
    CLIENT_LINK_POSITION = 3, // either way, value: the packed cell
};

inline int64_t PackClientPosition(int x, int y)
{
    return int64_t(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16));
}
inline int UnpackClientX(int64_t value)
{
    return int16_t(uint16_t(value & 0xFFFF));
}
inline int UnpackClientY(int64_t value)
{
    return int16_t(uint16_t((value >> 16) & 0xFFFF));
}

// One frame, 24 bytes little-endian: message number, kind, code (the message's first parameter)
// and value (its second, or the answer).
struct CClientLinkFrame
{
    static constexpr int SIZE = 24;
    enum Kind : uint32_t
    {
        MESSAGE = 0, // the receiver answers it
        ANSWER = 1,  // the answer to the last message sent the other way
    };

    uint32_t message = CLIENT_LINK_MESSAGE;
    uint32_t kind = MESSAGE;
    int64_t code = 0;
    int64_t value = 0;

    void Encode(uint8_t* bytes) const
    {
        auto put = [&bytes](uint64_t v, int width) {
            for (int i = 0; i < width; ++i)
                *bytes++ = uint8_t(v >> (8 * i));
        };
        put(message, 4);
        put(kind, 4);
        put(uint64_t(code), 8);
        put(uint64_t(value), 8);
    }
    static CClientLinkFrame Decode(const uint8_t* bytes)
    {
        auto get = [&bytes](int width) {
            uint64_t v = 0;
            for (int i = 0; i < width; ++i)
                v |= uint64_t(*bytes++) << (8 * i);
            return v;
        };
        CClientLinkFrame frame;
        frame.message = uint32_t(get(4));
        frame.kind = uint32_t(get(4));
        frame.code = int64_t(get(8));
        frame.value = int64_t(get(8));
        return frame;
    }

    // Sends one frame on the socket; false when it could not all be queued.
    static bool Write(QLocalSocket& socket, uint32_t kind, int64_t code, int64_t value)
    {
        CClientLinkFrame frame;
        frame.kind = kind;
        frame.code = code;
        frame.value = value;
        uint8_t bytes[SIZE];
        frame.Encode(bytes);
        if (socket.write(reinterpret_cast<const char*>(bytes), SIZE) != SIZE)
            return false;
        socket.flush();
        return true;
    }
};

// The socket's full path: in the user's runtime folder, which only the user can enter, so no
// other user can listen there or connect.
inline QString GetClientLinkSocketPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QString::fromLatin1(CLIENT_LINK_NAME));
}
