#include "net/NetManager.h"

#include "script/CueManager.h"

#include <algorithm>
#include <iterator>

NetManager* TheNetManager = nullptr;

namespace sockets = platform::net;
namespace event = platform::net::event;
namespace error = platform::net::error;

namespace {

// The first value of "NetError" for a socket that is no connection. Cue delivery passes no
// unsigned int to Lua, so scripts see only the error code.
constexpr unsigned int kNoConnection = 4294967295u;

// The largest datagram read whole; a longer one is reported and lost.
constexpr size_t kMaxDatagram = 1024;

void Raise(const std::string& cue, ScriptArgs values = {}) {
    if (TheCueManager) TheCueManager->RaiseEvent(cue, std::move(values));
}

bool ValidPort(int port) { return port >= 0 && port <= 65535; }

sockets::Address At(uint32_t ip, int port) { return {ip, static_cast<uint16_t>(port)}; }

uint32_t LittleEndian32(const unsigned char* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

bool ListenFailed(const char* cue, int code) {
    Raise(cue, {code});
    return false;
}

}  // namespace

NetManager::~NetManager() { Shutdown(); }

bool NetManager::Startup() {
    started = true;
    return true;
}

void NetManager::Shutdown() {
    EndHost();
    DisconnectAll();
    // Ending networking ends the UDP ports too, as it ends every other socket.
    for (const auto& [port, socket] : udpSockets) sockets::Close(socket);
    udpSockets.clear();
    udpPorts.clear();
    started = false;
}

bool NetManager::StartHost(int port) {
    if (hosting) return true;
    if (!started) return ListenFailed("NetListenFailed", error::NotInitialised);
    if (!ValidPort(port)) return ListenFailed("NetListenFailed", error::Invalid);
    const Socket socket = sockets::OpenTcpSocket();
    if (socket == sockets::kNoSocket) return ListenFailed("NetListenFailed", sockets::LastError());
    if (!sockets::SelectEvents(socket, event::Read | event::Write | event::Accept | event::Close) ||
        !sockets::Bind(socket, At(sockets::kAnyAddress, port)) || !sockets::Listen(socket)) {
        const int code = sockets::LastError();
        sockets::Close(socket);
        return ListenFailed("NetListenFailed", code);
    }
    // Hosting before the cue: a handler that asks to host again finds it done.
    listenSocket = socket;
    hosting = true;
    Raise("NetListening");
    return true;
}

void NetManager::EndHost() {
    hosting = false;
    sockets::Close(listenSocket);
    listenSocket = sockets::kNoSocket;
}

bool NetManager::Connect(const std::string& host, int port) {
    const std::optional<uint32_t> ip = started ? sockets::ResolveHost(host) : std::nullopt;
    if (!ip) {
        Raise("NetInvalidHost");
        return false;
    }
    const Socket socket = ValidPort(port) ? sockets::OpenTcpSocket() : sockets::kNoSocket;
    if (socket != sockets::kNoSocket) {
        sockets::SetNoDelay(socket);
        sockets::SelectEvents(socket, event::Read | event::Write | event::Connect | event::Close);
        // Made at once or under way, the outcome arrives as one Connect notification.
        if (sockets::Connect(socket, At(*ip, port)) || sockets::LastError() == error::WouldBlock) {
            pendingConnects[socket] = sockets::AddressText(*ip);
            return true;
        }
        sockets::Close(socket);
    }
    Raise("NetConnectFailed");
    return false;
}

void NetManager::DisconnectAll() {
    for (const auto& [socket, host] : pendingConnects) sockets::Close(socket);
    pendingConnects.clear();
    for (const auto& [socket, connection] : connections) {
        SendQueued(socket);
        sockets::Close(socket);
    }
    connections.clear();
}

bool NetManager::SendCueExcept(const std::string& cue, const ScriptArgs& values, const std::string& excludedAddress) {
    const std::optional<OutMessage> message = EncodeCueMessage(cue, values);
    if (!message) return true;
    std::vector<Socket> full;
    for (auto& [socket, connection] : connections) {
        if (!connection.hasQueue) continue;
        if (!excludedAddress.empty() && connection.address == excludedAddress) continue;
        if (!Enqueue(socket, connection, *message)) full.push_back(socket);
    }
    // Reported after the walk: the handlers may send, connect and disconnect.
    for (const Socket socket : full) FailConnection(socket, error::NoBufferSpace);
    return true;
}

bool NetManager::SendCueTo(const std::string& cue, const ScriptArgs& values, const std::string& address) {
    const std::optional<OutMessage> message = EncodeCueMessage(cue, values);
    if (!message) return true;
    const auto target = std::find_if(connections.begin(), connections.end(),
                                     [&](const auto& entry) { return entry.second.address == address; });
    if (target == connections.end()) return true;
    target->second.hasQueue = true;
    if (!Enqueue(target->first, target->second, *message)) FailConnection(target->first, error::NoBufferSpace);
    return true;
}

// What the socket takes goes out at once, so a peer that reads as it can never sees its queue fill;
// the bound holds what is still waiting after that.
bool NetManager::Enqueue(Socket socket, Connection& connection, const OutMessage& message) {
    connection.queue.push_back(message);
    connection.queuedBytes += message.length;
    SendQueued(socket);
    return connection.queuedBytes <= kMaxQueuedBytes;
}

bool NetManager::OnSocketMessage(Socket socket, int64_t eventWord) {
    const int what = static_cast<int>(eventWord & 0xFFFF);
    const int code = static_cast<int>((eventWord >> 16) & 0xFFFF);
    // A notification may still be queued for a socket that was closed since.
    if (!Owns(socket)) return true;
    if (code != 0) {
        OnError(socket, code);
        return true;
    }
    switch (what) {
        case event::Accept:
            if (socket == listenSocket) OnAccept();
            return true;
        case event::Connect: OnConnect(socket); return true;
        case event::Close: OnError(socket, error::ConnectionAborted); return true;
        case event::Write: SendQueued(socket); return true;
        case event::Read: {
            const auto port = udpPorts.find(socket);
            if (port == udpPorts.end()) {
                Receive(socket);
                return true;
            }
            const int number = port->second;
            for (int read = 0; read < kDatagramsPerNotification && OnUDPReceive(number); ++read) {}
            return true;
        }
        default: return false;
    }
}

bool NetManager::Owns(Socket socket) const {
    return socket != sockets::kNoSocket && (socket == listenSocket || pendingConnects.count(socket) ||
                                            connections.count(socket) || udpPorts.count(socket));
}

void NetManager::AddConnection(Socket socket, const std::string& address) {
    Connection& connection = connections[socket];
    connection = Connection();
    connection.address = address;
}

void NetManager::CloseConnection(Socket socket) {
    connections.erase(socket);
    sockets::Close(socket);
}

void NetManager::FailConnection(Socket socket, int code) {
    const auto connection = connections.find(socket);
    if (connection == connections.end()) return;
    const std::string address = connection->second.address;
    CloseConnection(socket);
    Raise("NetError", {address, code});
}

// Whatever the socket is to this manager, it is closed and forgotten.
void NetManager::ForgetSocket(Socket socket) {
    if (socket == listenSocket) EndHost();
    pendingConnects.erase(socket);
    connections.erase(socket);
    const auto port = udpPorts.find(socket);
    if (port != udpPorts.end()) {
        udpSockets.erase(port->second);
        udpPorts.erase(port);
    }
    sockets::Close(socket);
}

void NetManager::OnError(Socket socket, int code) {
    const auto connection = connections.find(socket);
    const std::string address = connection == connections.end() ? std::string() : connection->second.address;
    if (code == error::ConnectionAborted || code == error::ConnectionReset) {
        ForgetSocket(socket);
        Raise("NetDisconnect", {address});
        return;
    }
    // A failed attempt is closed: nothing would ever use it again.
    const bool attempt = pendingConnects.count(socket) > 0;
    if (attempt) ForgetSocket(socket);
    if (code == error::ConnectionRefused) {
        Raise("NetConnectFailed");
        return;
    }
    if (connection != connections.end()) {
        CloseConnection(socket);
        Raise("NetError", {address, code});
        return;
    }
    Raise("NetError", {kNoConnection, code});
}

void NetManager::OnAccept() {
    sockets::Address peer;
    const Socket socket = sockets::Accept(listenSocket, &peer);
    if (socket == sockets::kNoSocket) return;  // nothing was made, so nothing is registered
    sockets::SetNoDelay(socket);
    const std::string address = sockets::AddressText(peer.ip);
    AddConnection(socket, address);
    Raise("NetConnect", {address});
}

void NetManager::OnConnect(Socket socket) {
    const auto pending = pendingConnects.find(socket);
    if (pending == pendingConnects.end()) return;
    // Each connection keeps the address its own attempt went to.
    const std::string address = pending->second;
    pendingConnects.erase(pending);
    AddConnection(socket, address);
    Raise("NetConnect", {address});
}

// Sends until the queue is empty or the socket would block; a Write notification follows a block.
void NetManager::SendQueued(Socket socket) {
    const auto found = connections.find(socket);
    if (found == connections.end()) return;
    Connection& connection = found->second;
    connection.hasQueue = true;
    while (!connection.queue.empty()) {
        const OutMessage& front = connection.queue.front();
        const int sent = sockets::Send(socket, front.buffer.get() + connection.sent, front.length - connection.sent);
        // Would block: the next Write goes on. Another failure: the close notification follows.
        if (sent <= 0) return;
        connection.sent += static_cast<uint32_t>(sent);
        connection.queuedBytes -= static_cast<size_t>(sent);
        if (connection.sent < front.length) continue;
        connection.queue.pop_front();
        connection.sent = 0;
    }
}

// Reads what has come, raising each message as soon as it is whole, until the socket has no more
// or the notification's reads are spent (the next poll notifies again).
void NetManager::Receive(Socket socket) {
    unsigned char chunk[kReadSize];
    for (int read = 0; read < kReadsPerNotification; ++read) {
        const auto found = connections.find(socket);
        if (found == connections.end()) return;
        std::vector<unsigned char>& input = found->second.input;
        const int count = sockets::Receive(socket, chunk, sizeof chunk);
        if (count < 0) {
            // Between messages a failed read is reported; within one it waits for the next notification.
            const int code = sockets::LastError();
            if (code != error::WouldBlock && input.empty()) Raise("NetError", {found->second.address, code});
            return;
        }
        if (count == 0) return;  // the peer closed; its Close notification follows
        input.insert(input.end(), chunk, chunk + count);
        if (!TakeMessages(socket) || static_cast<size_t>(count) < sizeof chunk) return;
    }
}

// Raises the whole messages at the front of the connection's input, in order, and keeps the rest.
// The connection is looked up again after every handler, which may have closed it: false then.
bool NetManager::TakeMessages(Socket socket) {
    size_t taken = 0;
    for (;;) {
        const auto found = connections.find(socket);
        if (found == connections.end()) return false;
        std::vector<unsigned char>& input = found->second.input;
        if (input.size() - taken >= 4) {
            // A length may arrive split; once whole, it is checked before anything waits for its body.
            const uint32_t length = LittleEndian32(input.data() + taken);
            if (length < kMinCueMessageLength || length > kMaxCueMessageLength) {
                FailConnection(socket, error::MessageSize);
                return false;
            }
            if (input.size() - taken >= length) {
                std::optional<DecodedCue> cue = DecodeCueMessage({input.data() + taken + 4, length - 4});
                taken += length;
                if (!cue) {
                    FailConnection(socket, error::MessageSize);
                    return false;
                }
                Raise(cue->cue, std::move(cue->values));
                continue;
            }
        }
        input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(taken));
        // An idle connection holds no buffer.
        if (input.empty()) input.shrink_to_fit();
        return true;
    }
}

bool NetManager::UDPStartListen(int port) {
    if (udpSockets.count(port)) return true;
    if (!started) return ListenFailed("UDPListenFailed", error::NotInitialised);
    if (!ValidPort(port)) return ListenFailed("UDPListenFailed", error::Invalid);
    const Socket socket = sockets::OpenUdpSocket();
    if (socket == sockets::kNoSocket) return ListenFailed("UDPListenFailed", sockets::LastError());
    sockets::SelectEvents(socket, event::Read);
    if (!sockets::Bind(socket, At(sockets::kAnyAddress, port))) {
        const int code = sockets::LastError();
        sockets::Close(socket);
        return ListenFailed("UDPListenFailed", code);
    }
    // Listed before the cue: a handler that listens again finds the port listening.
    udpSockets[port] = socket;
    udpPorts[socket] = port;
    Raise("UDPListening");
    return true;
}

void NetManager::UDPStopListen(int port) {
    const auto found = udpSockets.find(port);
    if (found == udpSockets.end()) return;
    const Socket socket = found->second;
    udpPorts.erase(socket);
    udpSockets.erase(found);
    sockets::Close(socket);
}

// One datagram of the port. False when there is nothing more to read now.
bool NetManager::OnUDPReceive(int port) {
    const auto found = udpSockets.find(port);
    if (found == udpSockets.end()) return false;
    unsigned char datagram[kMaxDatagram];
    sockets::Address from;
    const int count = sockets::ReceiveFrom(found->second, datagram, sizeof datagram, &from);
    if (count < 0) {
        const int code = sockets::LastError();
        if (code == error::WouldBlock) return false;
        Raise("UDPReceiveError", {code});
        return code == error::MessageSize;  // only that datagram was lost
    }
    // The length field is not consulted; too short or malformed, the datagram is dropped.
    if (count < 4) return true;
    std::optional<DecodedCue> cue = DecodeCueMessage({datagram + 4, static_cast<size_t>(count) - 4});
    if (!cue) return true;
    ScriptArgs values{sockets::AddressText(from.ip)};
    values.insert(values.end(), std::make_move_iterator(cue->values.begin()),
                  std::make_move_iterator(cue->values.end()));
    // Shouted, not raised: listeners in every scene hear a datagram.
    if (TheCueManager) TheCueManager->ShoutCue(cue->cue, std::move(values));
    return true;
}

bool NetManager::UDPSendTo(const std::string& host, int port, const std::string& cue, const ScriptArgs& values) {
    const std::optional<uint32_t> ip = started ? sockets::ResolveHost(host) : std::nullopt;
    if (!ip) {
        Raise("UDPInvalidHost");
        return false;
    }
    SendDatagram(*ip, port, cue, values);
    return true;
}

bool NetManager::UDPBroadcast(int port, const std::string& cue, const ScriptArgs& values) {
    if (started) SendDatagram(sockets::kBroadcastAddress, port, cue, values);
    return true;
}

// Sent once, unexamined: a datagram refused or dropped on the way is lost without notice.
void NetManager::SendDatagram(uint32_t ip, int port, const std::string& cue, const ScriptArgs& values) {
    const std::optional<OutMessage> message = EncodeCueMessage(cue, values);
    if (!message || !ValidPort(port)) return;
    const Socket socket = sockets::OpenUdpSocket();
    if (socket == sockets::kNoSocket) return;
    sockets::SetBroadcast(socket);
    sockets::SendTo(socket, message->buffer.get(), message->length, At(ip, port));
    sockets::Close(socket);
}
