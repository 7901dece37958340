/*
 * Keeps a table of non-blocking IPv4 sockets and turns what poll() says about them into posted
 * messages. Each handle leads to an Entry with the descriptor, the events asked for, the stage of
 * the connection and the armed flags. PollSockets asks Wanted what to watch, polls without waiting
 * and passes the results to Notify, which moves the stage, disarms the event and posts it. Accept,
 * Receive, ReceiveFrom and a Send that would block arm their event again, so an unanswered message
 * is not repeated. The table and the last error are plain globals without a lock.
 */
#include "platform/Socket.h"

#include "platform/FrameworkInternal.h"
#include "platform/Messages.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <vector>

namespace platform::net {
namespace {

// Where a socket stands decides what is polled. Closed means that a connect failed or a Close was
// noticed; the descriptor and the handle live on until Close() is called.
enum class Stage { Open, Listening, Connecting, Connected, Closed };

struct Entry {
    int fd = -1;
    bool udp = false;
    int events = 0;  // what SelectEvents asked for
    Stage stage = Stage::Open;
    bool readArmed = true;  // a Read may be posted
    bool acceptArmed = true;
    // Starts false because a TCP socket has nothing to write to until it is connected. A
    // successful connect, an accept and a Send that would block set it.
    bool writeArmed = false;
};

std::map<Socket, Entry> sockets;
// Handles are counted separately from descriptors because the system gives a closed descriptor's
// number out again.
Socket nextSocket = 1;
int lastError = 0;

// A peer that keeps sending while the socket closes is not read for ever.
constexpr int kDrainReadsOnClose = 16;

Entry* Find(Socket socket) {
    const auto entry = sockets.find(socket);
    return entry == sockets.end() ? nullptr : &entry->second;
}

// Returns false so that callers can record the code and leave in one statement. A later success
// does not clear the code.
bool Fail(int code) {
    lastError = code;
    return false;
}

// Must come straight after the failing call, since another library call in between may overwrite
// errno.
bool FailFromErrno() { return Fail(ErrorFromErrno(errno)); }

int FailCount(int code) {
    Fail(code);
    return kSocketError;
}

sockaddr_in ToSockaddr(Address address) {
    sockaddr_in native{};
    native.sin_family = AF_INET;
    native.sin_addr.s_addr = htonl(address.ip);
    native.sin_port = htons(address.port);
    return native;
}

Address FromSockaddr(const sockaddr_in& native) { return {ntohl(native.sin_addr.s_addr), ntohs(native.sin_port)}; }

// Takes ownership of a fresh descriptor; Close() gives it back. A negative fd means the system
// call just before failed, so errno still holds its reason.
Socket Register(int fd, bool udp) {
    if (fd < 0) {
        FailFromErrno();
        return kNoSocket;
    }
    const Socket socket = nextSocket++;
    sockets[socket] = Entry{fd, udp};
    return socket;
}

bool SetOption(Socket socket, int level, int name) {
    const Entry* entry = Find(socket);
    if (!entry) return Fail(error::NotSocket);
    const int on = 1;
    return setsockopt(entry->fd, level, name, &on, sizeof on) == 0 || FailFromErrno();
}

// Reading SO_ERROR also clears it in the system, so a pending error is handed out once and the
// caller must use the result.
int PendingError(int fd) {
    int code = 0;
    socklen_t size = sizeof code;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0) code = errno;
    return code == 0 ? 0 : ErrorFromErrno(code);
}

size_t BytesWaiting(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 && count > 0 ? static_cast<size_t>(count) : 0;
}

// An event that was not asked for is dropped here, after the caller has already changed the stage
// and flags. A refused connect, for example, has event 0x10 and code 10061 (0x274D), which gives
// an lParam of 0x274D0010.
void Post(Socket socket, const Entry& entry, int event, int code = 0) {
    if (entry.events & event) PostMessage({msg::Socket, socket, MakeLParam(event, code)});
}

short Wanted(const Entry& entry) {
    if (entry.events == 0) return 0;
    // UDP is settled before the stage is looked at: a new datagram socket is in stage Open, which
    // the switch below leaves unwatched.
    if (entry.udp) return entry.readArmed ? POLLIN : 0;
    switch (entry.stage) {
        case Stage::Listening: return entry.acceptArmed ? POLLIN : 0;
        // A connect that ends either way wakes this: poll() reports errors and hang-ups even when
        // they are not asked for.
        case Stage::Connecting: return POLLOUT;
        // Input is always watched on a connection, so its close is seen while a Read is outstanding.
        case Stage::Connected: return static_cast<short>(POLLIN | POLLRDHUP | (entry.writeArmed ? POLLOUT : 0));
        default: return 0;
    }
}

// Handles poll results for a connection in a fixed order: Write first, then an error, then input,
// and an orderly close last.
void NotifyConnected(Socket socket, Entry& entry, short ready) {
    if ((ready & POLLOUT) && entry.writeArmed) {
        entry.writeArmed = false;
        Post(socket, entry, event::Write);
    }
    if (ready & POLLERR) {
        entry.stage = Stage::Closed;
        const int code = PendingError(entry.fd);
        // Falls back to ConnectionReset when the socket gives no code, so a Close posted from here
        // always carries an error.
        Post(socket, entry, event::Close, code == 0 ? error::ConnectionReset : code);
        return;
    }
    if (!(ready & (POLLIN | POLLRDHUP | POLLHUP))) return;
    // POLLRDHUP can arrive while bytes still wait. With 100 bytes unread and a Read already
    // posted, this returns without a word; later rounds look again, and once the count is 0 the
    // branch below reports the close.
    if (BytesWaiting(entry.fd) > 0) {
        if (!entry.readArmed) return;
        entry.readArmed = false;
        Post(socket, entry, event::Read);
    } else if (ready & (POLLRDHUP | POLLHUP)) {
        // Every byte the peer sent has been read: only now is the close reported.
        entry.stage = Stage::Closed;
        Post(socket, entry, event::Close, PendingError(entry.fd));
    }
}

// Called only for sockets with a non-zero poll result. Flags are cleared before posting, so the
// next round stays quiet until the matching call arms them again.
void Notify(Socket socket, Entry& entry, short ready) {
    if (entry.udp) {
        entry.readArmed = false;
        Post(socket, entry, event::Read);
        return;
    }
    switch (entry.stage) {
        case Stage::Listening:
            entry.acceptArmed = false;
            Post(socket, entry, event::Accept);
            break;
        case Stage::Connecting: {
            // Writability alone does not tell success from failure; the pending error does. Zero
            // means connected.
            const int code = PendingError(entry.fd);
            entry.stage = code == 0 ? Stage::Connected : Stage::Closed;
            entry.writeArmed = code == 0;
            Post(socket, entry, event::Connect, code);
            // Passes on only POLLOUT, so Write follows Connect in the same round, while input or a
            // close waits for the next poll.
            if (code == 0) NotifyConnected(socket, entry, ready & POLLOUT);
            break;
        }
        case Stage::Connected: NotifyConnected(socket, entry, ready); break;
        default: break;
    }
}

}  // namespace

int ErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
        case EINTR: return error::Interrupted;
        case EBADF: return error::BadHandle;
        case EACCES:
        case EPERM: return error::Access;
        case EFAULT: return error::Fault;
        case EINVAL: return error::Invalid;
        case EMFILE:
        case ENFILE: return error::TooManyOpen;
        // EWOULDBLOCK is the same number on Linux, so this label covers both; a second one would
        // be a duplicate case.
        case EAGAIN: return error::WouldBlock;
        case EINPROGRESS: return error::InProgress;
        case EALREADY: return error::Already;
        case ENOTSOCK: return error::NotSocket;
        case EDESTADDRREQ: return error::DestinationRequired;
        case EMSGSIZE: return error::MessageSize;
        case EPROTOTYPE: return error::ProtocolType;
        case ENOPROTOOPT: return error::NoProtocolOption;
        case EPROTONOSUPPORT: return error::ProtocolNotSupported;
        case ESOCKTNOSUPPORT: return error::SocketTypeNotSupported;
        case EOPNOTSUPP: return error::OperationNotSupported;
        case EAFNOSUPPORT: return error::FamilyNotSupported;
        case EADDRINUSE: return error::AddressInUse;
        case EADDRNOTAVAIL: return error::AddressNotAvailable;
        case ENETDOWN: return error::NetworkDown;
        case ENETUNREACH: return error::NetworkUnreachable;
        case ENETRESET: return error::NetworkReset;
        case ECONNABORTED: return error::ConnectionAborted;
        case ECONNRESET: return error::ConnectionReset;
        case ENOBUFS:
        case ENOMEM: return error::NoBufferSpace;
        case EISCONN: return error::IsConnected;
        case ENOTCONN: return error::NotConnected;
        case EPIPE:
        case ESHUTDOWN: return error::Shutdown;
        case ETIMEDOUT: return error::TimedOut;
        case ECONNREFUSED: return error::ConnectionRefused;
        case ENAMETOOLONG: return error::NameTooLong;
        case EHOSTDOWN: return error::HostDown;
        case EHOSTUNREACH: return error::HostUnreachable;
        default: return error::Invalid;
    }
}

int LastError() { return lastError; }

Socket OpenTcpSocket() {
    return Register(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP), false);
}

Socket OpenUdpSocket() {
    return Register(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP), true);
}

bool SelectEvents(Socket socket, int events) {
    Entry* entry = Find(socket);
    if (!entry) return Fail(error::NotSocket);
    // Replaces the whole mask. With 0 the socket is left out of polling altogether; the armed
    // flags keep their state.
    entry->events = events;
    return true;
}

bool SetNoDelay(Socket socket) { return SetOption(socket, IPPROTO_TCP, TCP_NODELAY); }

bool SetBroadcast(Socket socket) { return SetOption(socket, SOL_SOCKET, SO_BROADCAST); }

bool Bind(Socket socket, Address address) {
    const Entry* entry = Find(socket);
    if (!entry) return Fail(error::NotSocket);
    // The option has to be set before bind(), which is where it is consulted.
    if (!entry->udp && !SetOption(socket, SOL_SOCKET, SO_REUSEADDR)) return false;
    const sockaddr_in native = ToSockaddr(address);
    return bind(entry->fd, reinterpret_cast<const sockaddr*>(&native), sizeof native) == 0 || FailFromErrno();
}

bool Listen(Socket socket) {
    Entry* entry = Find(socket);
    if (!entry) return Fail(error::NotSocket);
    if (listen(entry->fd, SOMAXCONN) != 0) return FailFromErrno();
    entry->stage = Stage::Listening;
    return true;
}

bool Connect(Socket socket, Address address) {
    Entry* entry = Find(socket);
    if (!entry) return Fail(error::NotSocket);
    const sockaddr_in native = ToSockaddr(address);
    if (connect(entry->fd, reinterpret_cast<const sockaddr*>(&native), sizeof native) == 0) {
        entry->stage = Stage::Connecting;  // the poll reports it, as it does a later success
        return true;
    }
    // Any other errno leaves the stage alone, so this call brings no Connect message and the
    // caller must act on the return value.
    if (errno != EINPROGRESS) return FailFromErrno();
    entry->stage = Stage::Connecting;
    return Fail(error::WouldBlock);
}

Socket Accept(Socket listener, Address* peer) {
    Entry* entry = Find(listener);
    if (!entry) {
        Fail(error::NotSocket);
        return kNoSocket;
    }
    // Armed before the attempt, so a failed accept also lets the next waiting connection be
    // announced.
    entry->acceptArmed = true;
    sockaddr_in native{};
    socklen_t size = sizeof native;
    const int fd = accept4(entry->fd, reinterpret_cast<sockaddr*>(&native), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    const int events = entry->events;
    const Socket socket = Register(fd, false);
    if (socket == kNoSocket) return kNoSocket;
    Entry& accepted = sockets[socket];
    accepted.events = events;
    accepted.stage = Stage::Connected;
    // An accepted socket skips the Connecting stage, so its first Write is armed here and posted
    // by a later poll.
    accepted.writeArmed = true;
    if (peer) *peer = FromSockaddr(native);
    return socket;
}

int Send(Socket socket, const void* bytes, size_t count) {
    Entry* entry = Find(socket);
    if (!entry) return FailCount(error::NotSocket);
    // The cap keeps the result within int. Fewer bytes than asked may be taken, and that does not
    // arm Write: the caller goes on sending until WouldBlock, and then a Write follows.
    const ssize_t sent = send(entry->fd, bytes, std::min<size_t>(count, INT_MAX), MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<int>(sent);
    if (errno == EAGAIN || errno == EWOULDBLOCK) entry->writeArmed = true;
    return FailCount(ErrorFromErrno(errno));
}

int Receive(Socket socket, void* bytes, size_t count) {
    Entry* entry = Find(socket);
    if (!entry) return FailCount(error::NotSocket);
    // Armed even if recv() then fails with WouldBlock. Bytes left over after a partial read are
    // announced again by a later poll.
    entry->readArmed = true;
    const ssize_t received = recv(entry->fd, bytes, std::min<size_t>(count, INT_MAX), 0);
    return received >= 0 ? static_cast<int>(received) : FailCount(ErrorFromErrno(errno));
}

int SendTo(Socket socket, const void* bytes, size_t count, Address to) {
    const Entry* entry = Find(socket);
    if (!entry) return FailCount(error::NotSocket);
    const sockaddr_in native = ToSockaddr(to);
    const ssize_t sent = sendto(entry->fd, bytes, std::min<size_t>(count, INT_MAX), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&native), sizeof native);
    return sent >= 0 ? static_cast<int>(sent) : FailCount(ErrorFromErrno(errno));
}

int ReceiveFrom(Socket socket, void* bytes, size_t count, Address* from) {
    Entry* entry = Find(socket);
    if (!entry) return FailCount(error::NotSocket);
    entry->readArmed = true;
    sockaddr_in native{};
    socklen_t size = sizeof native;
    // MSG_TRUNC answers the datagram's whole length, so a cut one is told from a whole one.
    const ssize_t length = recvfrom(entry->fd, bytes, std::min<size_t>(count, INT_MAX), MSG_TRUNC,
                                    reinterpret_cast<sockaddr*>(&native), &size);
    if (length < 0) return FailCount(ErrorFromErrno(errno));
    // A 1500-byte datagram read into 512 bytes returns 1500 here, so it fails and `from` is left
    // untouched.
    if (static_cast<size_t>(length) > count) return FailCount(error::MessageSize);
    if (from) *from = FromSockaddr(native);
    return static_cast<int>(length);
}

void Close(Socket socket) {
    const auto entry = sockets.find(socket);
    if (entry == sockets.end()) return;
    const int fd = entry->second.fd;
    // Unread input would make the close a reset, which may throw away what was sent last.
    if (!entry->second.udp) {
        char discard[4096];
        // Reads at most 16 blocks of 4096 bytes, 64 KB in all, and stops early on the end of input
        // or an error. MSG_DONTWAIT keeps it from blocking.
        for (int read = 0; read < kDrainReadsOnClose && recv(fd, discard, sizeof discard, MSG_DONTWAIT) > 0; ++read) {}
    }
    close(fd);
    sockets.erase(entry);
}

std::optional<uint32_t> ResolveHost(const std::string& host) {
    // The empty name is this machine. Its loopback address reaches every socket listening on all
    // of its addresses, whatever networks it has, and needs no lookup of its own name.
    if (host.empty()) return INADDR_LOOPBACK;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    // The AF_INET hint is what makes this cast valid, since it limits the results to sockaddr_in.
    // Only the first result is used. A failed lookup does not touch LastError().
    const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return ip;
}

std::string AddressText(uint32_t ip) {
    in_addr native{};
    native.s_addr = htonl(ip);
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &native, text, sizeof text) ? std::string(text) : std::string();
}

}  // namespace platform::net

namespace platform::internal {

// The two vectors run in parallel: ready[i] belongs to handles[i]. The timeout of 0 means the main
// loop is never held up, and a failed poll just skips the round.
void PollSockets() {
    std::vector<pollfd> ready;
    std::vector<net::Socket> handles;
    for (const auto& [socket, entry] : net::sockets) {
        const short wanted = net::Wanted(entry);
        if (wanted == 0) continue;
        ready.push_back({entry.fd, wanted, 0});
        handles.push_back(socket);
    }
    if (ready.empty() || poll(ready.data(), ready.size(), 0) <= 0) return;
    for (size_t i = 0; i < ready.size(); ++i) {
        if (ready[i].revents == 0) continue;
        // Looks the handle up again instead of keeping a pointer from the first loop, so an entry
        // that is gone is passed over.
        if (net::Entry* entry = net::Find(handles[i])) net::Notify(handles[i], *entry, ready[i].revents);
    }
}

}  // namespace platform::internal
