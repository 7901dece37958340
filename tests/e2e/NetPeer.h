#pragma once
// The test's side of the network: a blocking loopback TCP peer that speaks the cue message format
// or writes whatever a hostile peer would, datagrams, free ports, and a private network for
// games whose traffic must not reach beyond this machine.
#include "net/NetCueMessage.h"

#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

class TestPeer {
public:
    TestPeer() = default;
    ~TestPeer() { Close(); }
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    bool Connect(int port);
    // False once the runtime has closed the connection.
    bool Write(const Bytes& bytes);
    bool SendCue(const std::string& cue, const ScriptArgs& values = {});
    // The next cue the runtime sent, as text ("Pong 1 true x"); nothing when the connection closed
    // or `seconds` passed first.
    std::optional<std::string> ReadCue(double seconds = 20);
    // Waits for the runtime to close the connection.
    bool WaitClosed(int seconds = 20);
    // Closes with a reset instead of an orderly close.
    void Reset();
    void Close();

private:
    bool ReadExactly(unsigned char* bytes, size_t count, double seconds);
    int fd_ = -1;
};

Bytes Encoded(const std::string& cue, const ScriptArgs& values = {});
// Values as the scripts' tostring writes them, after the cue name, separated by spaces.
std::string CueText(const DecodedCue& cue);
bool SendDatagram(int port, const Bytes& bytes);
// A port that was free just now for both TCP and UDP on every address.
int FreePort();
// The command that runs a game in a private network namespace holding only loopback, with a route
// for broadcasts to it; nothing where this machine does not allow one.
std::optional<std::vector<std::string>> PrivateNetwork();
