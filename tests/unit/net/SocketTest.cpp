/*
 * Tests Socket and the library start-up on real Winsock connections within the machine. Peer plays
 * the far end with bare Winsock calls: it listens on a port the system picks, accepts one
 * connection, and sends, receives or closes when told. The ConnectedSocket fixture joins a Socket
 * to such a Peer for the transfer tests, while the plain tests cover sockets that are missing a
 * handle, a port or a connection. Failures are checked by return value and LastError together.
 */
#include "net/Socket.h"

#include "net/SocketLibrary.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <string>
#include <thread>

namespace {

const IP_Address kLoopback{{127, 0, 0, 1}};

// A listening socket on 127.0.0.1 and the one connection it accepts.
class Peer {
public:
    Peer()
    {
        // Winsock refuses any socket call until the library has been started.
        StartSockets();
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        // The port in address is still 0, which lets the system choose a free one; getsockname
        // then reads it back.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Peer()
    {
        CloseConnection();
        closesocket(listener_);
    }

    int Port() const { return port_; }
    // Blocks until a connection is there, so the client connects first. The listen queue completes
    // that connection without an accept, and one thread can play both ends.
    void Accept() { connection_ = accept(listener_, nullptr, nullptr); }
    void SendText(const std::string& text)
    {
        send(connection_, text.data(), static_cast<int>(text.size()), 0);
    }
    // Resetting the handle lets the destructor call this again after a test has closed the
    // connection itself.
    void CloseConnection()
    {
        if (connection_ != INVALID_SOCKET)
            closesocket(connection_);
        connection_ = INVALID_SOCKET;
    }
    // Ends at the wanted size, at the peer's close or at an error. It may return more than size,
    // since each piece takes whatever has arrived.
    std::string ReceiveAll(std::size_t size)
    {
        std::string text;
        char piece[65536];
        while (text.size() < size) {
            const int got = recv(connection_, piece, sizeof piece, 0);
            if (got <= 0)
                break;
            text.append(piece, got);
        }
        return text;
    }

private:
    SOCKET listener_ = INVALID_SOCKET;
    SOCKET connection_ = INVALID_SOCKET;
    int port_ = 0;
};

class ConnectedSocket : public ::testing::Test {
protected:
    // Connect must come before Accept, which would otherwise wait for ever in this single thread.
    void SetUp() override
    {
        ASSERT_TRUE(client_.Create());
        client_.SetRemote(kLoopback, peer_.Port());
        ASSERT_TRUE(client_.Connect(5000)) << client_.ErrorText().Data();
        peer_.Accept();
    }

    Peer peer_;
    Socket client_;
};

TEST(SocketLibrary, StartsVersionTwoTwoOnceAndKnowsTheLocalHost)
{
    const SocketLibraryState& state = StartSockets();
    // Both calls must return the same object, which shows that the state is shared and not built
    // anew.
    EXPECT_EQ(&state, &StartSockets());
    ASSERT_TRUE(state.started);
    // Whether the machine can resolve its own name is beyond the test's control, so either outcome
    // passes, provided the code lies in the known range.
    if (state.startup == SocketsReady) {
        EXPECT_FALSE(state.localName.IsEmpty());
        EXPECT_FALSE(state.localAddress.IsNone());
    } else {
        EXPECT_GE(state.startup, LocalNameUnknown);
        EXPECT_LE(state.startup, LocalAddressNotFourBytes);
    }
}

TEST(Socket, ReceiveCountOutsideOneToOneMebibyteFailsBeforeTheHandleIsLookedAt)
{
    Socket socket;
    char buffer[4];
    String text;
    // Zero, a negative count and one byte above the bound. The socket has no handle either, so
    // WSAEINVAL shows that the count is checked first; the valid count of 1 below then reaches the
    // handle check.
    for (int n : {0, -1, kMostReceivedAtOnce + 1}) {
        EXPECT_EQ(socket.Receive(buffer, n, 0), 0);
        EXPECT_EQ(socket.LastError(), WSAEINVAL) << n;
        EXPECT_EQ(socket.Receive(text, n, 0), 0);
        EXPECT_EQ(socket.LastError(), WSAEINVAL) << n;
    }
    EXPECT_EQ(socket.Receive(buffer, 1, 0), 0);
    EXPECT_EQ(socket.LastError(), WSAENOTSOCK);
}

TEST(Socket, EveryOperationWithoutAHandleFailsWith10038)
{
    Socket socket;
    char buffer[4] = {};
    EXPECT_FALSE(socket.Bind(kLoopback));
    EXPECT_EQ(socket.LastError(), WSAENOTSOCK);
    // A remote address is set so that a missing port cannot be the reason for the failure.
    socket.SetRemote(kLoopback, 80);
    EXPECT_FALSE(socket.Connect(100));
    EXPECT_EQ(socket.LastError(), WSAENOTSOCK);
    EXPECT_FALSE(socket.Send("x", 1));
    EXPECT_EQ(socket.LastError(), WSAENOTSOCK);
    EXPECT_EQ(socket.Receive(buffer, 4, 0), 0);
    EXPECT_EQ(socket.LastError(), WSAENOTSOCK);
    EXPECT_EQ(socket.BytesAvailable(), -1);
    EXPECT_EQ(socket.LastError(), WSAENOTSOCK);
    EXPECT_EQ(socket.GetOption(SO_RCVBUF), -1);
    EXPECT_EQ(socket.LastError(), WSAENOTSOCK);
    // A socket that never had a connection does not count as closed by its peer.
    EXPECT_FALSE(socket.PeerClosed());
}

// The handle exists, so the missing remote port is what gets reported.
TEST(Socket, ConnectWithoutAPortFailsWith10022)
{
    Socket socket;
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Connect(100));
    EXPECT_EQ(socket.LastError(), WSAEINVAL);
}

TEST(Socket, TransfersOnAnUnconnectedTcpSocketFailWith10057)
{
    Socket socket;
    ASSERT_TRUE(socket.Create());
    char buffer[4];
    EXPECT_FALSE(socket.Send("x", 1));
    EXPECT_EQ(socket.LastError(), WSAENOTCONN);
    EXPECT_EQ(socket.Receive(buffer, 4, 0), 0);
    EXPECT_EQ(socket.LastError(), WSAENOTCONN);
}

TEST(Socket, ARefusedConnectionComposesItsText)
{
    int port;
    {
        // Destroyed at the end of the block, leaving a port on which nobody listens.
        Peer closed;
        port = closed.Port();
    }
    Socket socket;
    ASSERT_TRUE(socket.Create());
    socket.SetRemote(kLoopback, port);
    EXPECT_FALSE(socket.Connect(5000));
    EXPECT_EQ(socket.LastError(), WSAECONNREFUSED);
    EXPECT_EQ(socket.State() & SocketConnected, 0u);
    // Callers may show this text as it is, so address, port and wording are all pinned.
    const std::string expected =
        "Failed to connect to 127.0.0.1:" + std::to_string(port) + ": connection actively refused";
    EXPECT_STREQ(socket.ErrorText().Data(), expected.c_str());
}

TEST(Socket, BindAndConnectSetTheirStateBitsAndCloseResetsThem)
{
    Peer peer;
    Socket socket;
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Bind(kLoopback));
    EXPECT_EQ(socket.State(), SocketBound);
    socket.SetRemote(kLoopback, peer.Port());
    ASSERT_TRUE(socket.Connect(5000));
    // Connecting adds its bits and keeps the bound one; SocketSendAllowed comes with the
    // connection.
    EXPECT_EQ(socket.State(), SocketBound | SocketConnected | SocketSendAllowed);
    socket.Close();
    EXPECT_EQ(socket.State(), 0u);
    EXPECT_FALSE(socket.HasHandle());
    // A second Close must do no harm.
    socket.Close();
}

TEST_F(ConnectedSocket, AnExactReceiveEndsWith10054AndTheBytesSoFarWhenThePeerCloses)
{
    peer_.SendText("abc");
    peer_.CloseConnection();
    char buffer[10] = {};
    // Ten bytes are wanted and three come before the close. The three are returned along with an
    // error, so a caller of an exact receive has to look at both count and LastError.
    EXPECT_EQ(client_.Receive(buffer, 10, ReceiveExact), 3);
    EXPECT_EQ(client_.LastError(), WSAECONNRESET);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_TRUE(client_.PeerClosed());
}

TEST_F(ConnectedSocket, NoDataWithinTheReceiveTimeoutEndsWith10060)
{
    // Nothing is sent, so the 200 ms run out. The connection itself stays up, which PeerClosed
    // confirms.
    client_.SetReceiveTimeout(200);
    char buffer[10];
    EXPECT_EQ(client_.Receive(buffer, 10, 0), 0);
    EXPECT_EQ(client_.LastError(), WSAETIMEDOUT);
    EXPECT_FALSE(client_.PeerClosed());
}

TEST_F(ConnectedSocket, AWaitingReceiveReturnsWhatHasArrived)
{
    peer_.SendText("hello");
    char buffer[100] = {};
    // Without ReceiveExact the call returns with the first data instead of waiting for all 100
    // bytes.
    EXPECT_EQ(client_.Receive(buffer, 100, 0), 5);
    EXPECT_EQ(client_.LastError(), 0);
    EXPECT_STREQ(buffer, "hello");
}

TEST_F(ConnectedSocket, ANoWaitReceiveReturnsAtOnceWhenNothingIsThere)
{
    char buffer[10];
    EXPECT_EQ(client_.Receive(buffer, 10, ReceiveNoWait), 0);
    // No data and no error: this is how "nothing yet" differs from the timeout above.
    EXPECT_EQ(client_.LastError(), 0);
}

TEST_F(ConnectedSocket, APeekLeavesTheDataForTheNextReceive)
{
    peer_.SendText("peek");
    String text;
    // ReceiveExact makes the peek wait until all four bytes are there.
    EXPECT_EQ(client_.Receive(text, 4, ReceivePeek | ReceiveExact), 4);
    EXPECT_STREQ(text.Data(), "peek");
    // The same bytes arrive again and are appended, giving "peekpeek". Without ReceiveKeepString
    // the string is emptied first, even when nothing is received, as the last call shows.
    EXPECT_EQ(client_.Receive(text, 4, ReceiveExact | ReceiveKeepString), 4);
    EXPECT_STREQ(text.Data(), "peekpeek");
    EXPECT_EQ(client_.Receive(text, 4, ReceiveNoWait), 0);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ConnectedSocket, SendDeliversLargeDataWhole)
{
    std::string data(3 * 1024 * 1024, '\0');
    // The second term shifts the pattern every 251 bytes, so it does not simply repeat every 256,
    // and a lost or swapped block would show.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 251);
    std::string received;
    // Three mebibytes can exceed what the socket buffers hold, so someone must read while Send is
    // running. The result is touched only after the join.
    std::thread reader([&] { received = peer_.ReceiveAll(data.size()); });
    EXPECT_TRUE(client_.Send(data.data(), static_cast<int>(data.size())));
    reader.join();
    // Compared outside EXPECT_EQ, which would print both strings on a failure.
    EXPECT_TRUE(received == data);
}

TEST_F(ConnectedSocket, SendTakesAZeroTerminatedTextAndRefusesNothing)
{
    // kWholeText has the length taken from the terminating zero, which is not sent itself.
    EXPECT_TRUE(client_.Send("text", kWholeText));
    EXPECT_EQ(peer_.ReceiveAll(4), "text");
    EXPECT_FALSE(client_.Send("x", 0));
    EXPECT_EQ(client_.LastError(), WSAEINVAL);
    EXPECT_FALSE(client_.Send(nullptr, 4));
    EXPECT_EQ(client_.LastError(), WSAEINVAL);
}

TEST(Socket, AUdpSocketSendsToItsRemoteAddress)
{
    StartSockets();
    const SOCKET receiver = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    ASSERT_EQ(bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length);
    // Limits the wait to 5000 ms, so a datagram that never arrives fails the test instead of
    // blocking it.
    const DWORD wait = 5000;
    setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);

    Socket sender(SocketUdp);
    ASSERT_TRUE(sender.Create());
    // UDP needs no connection but does need a destination, so the first send fails until SetRemote
    // has been called.
    EXPECT_FALSE(sender.Send("nowhere", kWholeText));
    EXPECT_EQ(sender.LastError(), WSAEDESTADDRREQ);
    sender.SetRemote(kLoopback, ntohs(address.sin_port));
    EXPECT_TRUE(sender.Send("datagram", kWholeText));
    EXPECT_FALSE(sender.PeerClosed());
    char buffer[32] = {};
    // One receive returns one datagram; its 8 bytes are the text without the terminating zero.
    EXPECT_EQ(recv(receiver, buffer, sizeof buffer, 0), 8);
    EXPECT_STREQ(buffer, "datagram");
    closesocket(receiver);
}

}  // namespace
