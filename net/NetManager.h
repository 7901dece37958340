#pragma once
// The one owner of sockets: a TCP host (one listening socket, any number of accepted
// connections), outgoing TCP connections, and UDP ports that listen for datagrams. Cues travel as
// NetCueMessages. Socket readiness arrives as socket messages from the main loop
// (OnSocketMessage); connection events and received TCP cues are raised to the active context,
// received UDP cues are shouted to every listener with the sender's address first.
//
// Peers are not trusted: a message is read field by field and only ever into what has arrived,
// a length outside what a correct encoder makes closes the connection, no notification reads
// without bound, and a peer that stops reading loses its connection once its queue is full.
#include "net/NetCueMessage.h"
#include "platform/Socket.h"
#include "script/ScriptArgs.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class NetManager {
public:
    using Socket = platform::net::Socket;

    // What may wait in one connection's send queue.
    static constexpr size_t kMaxQueuedBytes = size_t{16} << 20;
    // Reads (TCP) or datagrams (UDP) taken per notification before the frame goes on.
    static constexpr int kReadsPerNotification = 64;

    NetManager() = default;
    // Closes every socket; raises nothing.
    ~NetManager();
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    // Networking runs from Startup to Shutdown; before, sockets fail with error::NotInitialised.
    bool Startup();
    // Closes the host, every connection (after what is queued, as far as it goes at once) and
    // every UDP port; raises nothing.
    void Shutdown();

    bool StartHost(int port);
    void EndHost();  // the connections stay
    bool Connect(const std::string& host, int port);
    void DisconnectAll();  // what is queued goes first, as far as it goes at once; raises nothing
    bool SendCueExcept(const std::string& cue, const ScriptArgs& values, const std::string& excludedAddress);
    bool SendCueTo(const std::string& cue, const ScriptArgs& values, const std::string& address);
    int ConnectionCount() const { return static_cast<int>(connections.size()); }

    bool UDPStartListen(int port);
    void UDPStopListen(int port);
    bool UDPSendTo(const std::string& host, int port, const std::string& cue, const ScriptArgs& values);
    bool UDPBroadcast(int port, const std::string& cue, const ScriptArgs& values);

    // One socket message: the event in the low word of `eventWord`, an error in the high word.
    bool OnSocketMessage(Socket socket, int64_t eventWord);

private:
    struct Connection {
        std::string address;    // the peer's dotted IPv4 address, without a port
        bool hasQueue = false;  // SendCueExcept reaches it from its first Write notification on
        std::deque<OutMessage> queue;
        size_t queuedBytes = 0;
        uint32_t sent = 0;  // bytes of the front message already sent
        unsigned char lengthField[4] = {};
        uint32_t lengthReceived = 0;      // bytes of the current length field read so far
        uint32_t remaining = 0;           // body bytes still to come
        std::vector<unsigned char> body;  // the part of the body that has come, never more
    };

    bool Owns(Socket socket) const;
    void AddConnection(Socket socket, const std::string& address);
    void CloseConnection(Socket socket);
    // Closes the connection and raises "NetError" with its address and the code.
    void FailConnection(Socket socket, int code);
    void ForgetSocket(Socket socket);
    bool Enqueue(Socket socket, Connection& connection, const OutMessage& message);

    void OnError(Socket socket, int code);
    void OnAccept();
    void OnConnect(Socket socket);
    void SendQueued(Socket socket);
    bool ReceiveStep(Socket socket);
    bool ReadLength(Socket socket, Connection& connection);
    bool ReadBody(Socket socket, Connection& connection);
    bool OnUDPReceive(int port);
    void SendDatagram(uint32_t ip, int port, const std::string& cue, const ScriptArgs& values);

    bool started = false;
    bool hosting = false;
    Socket listenSocket = platform::net::kNoSocket;
    // Connections under way, each with the dotted address it goes to.
    std::map<Socket, std::string> pendingConnects;
    std::map<Socket, Connection> connections;  // ascending socket order is the order they were made
    std::map<int, Socket> udpSockets;          // port -> listening socket
    std::map<Socket, int> udpPorts;            // listening socket -> port
};
