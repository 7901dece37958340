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

    // What may wait unsent in one connection's send queue once a send has given the socket what
    // it takes.
    static constexpr size_t kMaxQueuedBytes = size_t{16} << 20;
    // What one notification takes before the frame goes on: reads of a connection, each of up to
    // kReadSize bytes that may hold many messages, or datagrams of a port.
    static constexpr int kReadsPerNotification = 16;
    static constexpr size_t kReadSize = 16384;
    static constexpr int kDatagramsPerNotification = 64;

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
        // What has come and is no whole message yet: less than one message, plus one read.
        std::vector<unsigned char> input;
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
    void Receive(Socket socket);
    bool TakeMessages(Socket socket);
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

extern NetManager* TheNetManager;  // every socket; null before start-up and after shutdown
