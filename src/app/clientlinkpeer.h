// Whether the process at the other end of a local socket runs as this user; both ends of the
// client link check it before they trust a frame.
#pragma once

#include <QtGlobal>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

inline bool IsPeerSameUser(qintptr descriptor)
{
#if defined(__linux__)
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
#elif defined(_WIN32)
    Q_UNUSED(descriptor);
    return true; // a named pipe of the user's session
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (getpeereid(int(descriptor), &uid, &gid) != 0)
        return false;
    return uid == getuid();
#endif
}
