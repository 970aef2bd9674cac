/*
 * Runs the version check against small HTTP servers on the loopback address and looks at the
 * result handed to the owner; the release comparison is also tested alone, with a table. Server
 * and test share one thread, so a request is answered only while that thread processes Qt events,
 * which F_check does until the checking thread ends. The fixture holds the QCoreApplication that
 * this event handling needs, and a build version and date that stay fixed.
 */
#include "gui/framework/threads/version_checker_thread.h"

#include "foundation/version_info.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

namespace
{
using Application_Base::CVersionCheckerThread;
using namespace std::chrono_literals;

// Serves one fixed answer to every request on 127.0.0.1.
class CLoopbackServer
{
  public:
    explicit CLoopbackServer(std::string answer) : m_answer(std::move(answer))
    {
        // No port is given, so the system picks a free one and F_address asks for it afterwards.
        // EXPECT is used because an ASSERT returns from its function, which a constructor does not
        // allow.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(
            &m_server, &QTcpServer::newConnection,
            [this]
            {
                // One signal may stand for several waiting connections, so they are taken until
                // none is left.
                while (QTcpSocket* socket = m_server.nextPendingConnection())
                {
                    QObject::connect(socket, &QTcpSocket::readyRead,
                                     [this, socket]
                                     {
                                         // Only the blank line that ends a request header is
                                         // looked for. Method and path play no part, so any
                                         // address on this port gets the same answer.
                                         if (!socket->readAll().contains("\r\n\r\n"))
                                             return;
                                         socket->write(m_answer.data(), static_cast<qint64>(m_answer.size()));
                                         // Closes only after the written bytes have gone out, so
                                         // the answer is not cut short.
                                         socket->disconnectFromHost();
                                     });
                    // The socket cannot be deleted inside its own signal; deleteLater leaves that
                    // to the event loop.
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                }
            });
    }
    std::string F_address() const
    {
        return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/last-version.xml";
    }

  private:
    QTcpServer m_server;
    std::string m_answer;
};

// The length is counted from the body, so "<html>" is sent with Content-Length 6 and the client
// knows where the answer ends.
std::string F_http(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The default version 2.0 is higher than the fixture's 1.0.0. A document that should be refused
// but was accepted would therefore give newerRelease and fail the test.
std::string F_document(const std::string& date, const std::string& root = "last-version",
                       const std::string& version = "2.0")
{
    return "<?xml version=\"1.0\"?><" + root + " product=\"CormalIns\" version=\"" + version + "\" date=\"" +
           date + "\"/>";
}

// Uses the parser that the thread's constructor applies to the build's own date. The table below
// expects "December 2026" to mean the last day of that month: 2026-12-31 is not later than it,
// 2027-01-01 is.
Tools_DateTime::CDateTime F_date(const std::string& text)
{
    return Application::CVersionInfo::F_parseReleaseDate(text);
}

class VersionChecker : public ::testing::Test
{
  protected:
    // The result of one check, or -1 when none was handed over; failure receives what failed.
    int F_check(const std::string& address, bool silent, std::string* failure = nullptr)
    {
        CVersionCheckerThread thread;
        std::atomic<int> result{-1};
        thread.P_setOwnVersion(m_ownVersion);
        thread.P_setReleaseDate(F_date(m_releaseDate));
        thread.P_setAddress(address);
        thread.P_setSilent(silent);
        thread.P_setTimeout(5s);
        // The owner is called on the checking thread, hence the atomic result. The initial -1 is
        // no value of E_result, so it can only mean that the owner was not called.
        thread.P_setOwner(
            [&result, failure](int value, const std::string& text)
            {
                if (failure != nullptr)
                    *failure = text;
                result = value;
            });
        EXPECT_TRUE(thread.F_start());
        // Longer than the 5 s fetch timeout, so a stalled fetch can fail by itself and report that
        // before this loop gives up.
        const auto end = std::chrono::steady_clock::now() + 15s;
        while (thread.F_isRunning() && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // F_stop answers false while the check runs, so this also fails when the loop above ended
        // by time and not by the end of the check.
        EXPECT_TRUE(thread.F_stop());
        return result;
    }

    // This build as the checks see it.
    std::string m_ownVersion = "1.0.0";
    std::string m_releaseDate = "December 2026";
    // QCoreApplication keeps references to argc and argv, so they are members declared before it
    // and outlive it.
    int m_argc = 1;
    char m_name[16] = "threads_tests";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application{m_argc, m_argv};
};

// The published release against this build, version first, then the dates.
TEST(VersionComparison, VersionThenDate)
{
    // The empty own version gives no numbers, so even "2.0" is judged by date there: one day after
    // 2020-07-28 is newer, the same day is not. An empty date stands for one that is not valid, on
    // either side.
    const struct
    {
        const char* publishedVersion;
        const char* publishedDate;
        const char* ownVersion;
        const char* ownReleaseDate;
        int expected;
    } cases[] = {
        // An older release published before this build: not announced.
        {"0.9.0", "2024-05-01", "1.0.0", "December 2026", CVersionCheckerThread::latestRelease},
        {"1.0.0", "2026-12-31", "1.0.0", "December 2026", CVersionCheckerThread::latestRelease},
        {"1.0.0", "2027-03-01", "1.0.0", "December 2026", CVersionCheckerThread::latestRelease},
        {"1.0.1", "2026-12-20", "1.0.0", "December 2026", CVersionCheckerThread::newerRelease},
        // A higher version dated before this build (an older branch's build): still newer.
        {"1.1", "2026-06-01", "1.0.0", "December 2026", CVersionCheckerThread::newerRelease},
        {"1.10.0", "2027-01-01", "1.9.3", "December 2026", CVersionCheckerThread::newerRelease},
        {"1.9.3", "2027-01-01", "1.10.0", "December 2026", CVersionCheckerThread::latestRelease},
        {"2.0 beta", "2027-01-01", "1.0.0", "December 2026", CVersionCheckerThread::newerRelease},
        {"1.0", "2027-01-01", "1.0.0", "December 2026", CVersionCheckerThread::latestRelease},
        // A maintenance release of an older branch, published later: not newer.
        {"0.9.9", "2030-01-01", "1.0.0", "December 2026", CVersionCheckerThread::latestRelease},
        // Versions that do not compare: the dates decide, strictly later than the release day.
        {"next", "2027-01-01", "1.0.0", "December 2026", CVersionCheckerThread::newerRelease},
        {"next", "2026-12-31", "1.0.0", "December 2026", CVersionCheckerThread::latestRelease},
        {"2.0", "2020-07-29", "", "2020-07-28", CVersionCheckerThread::newerRelease},
        {"2.0", "2020-07-28", "", "2020-07-28", CVersionCheckerThread::latestRelease},
        {"next", "2027-01-01", "1.0.0", "", CVersionCheckerThread::latestRelease},
        {"next", "", "1.0.0", "December 2026", CVersionCheckerThread::latestRelease},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.publishedVersion) + " of " + c.publishedDate + " against " + c.ownVersion +
                     " of " + c.ownReleaseDate);
        EXPECT_EQ(CVersionCheckerThread::F_compareRelease(c.publishedVersion, F_date(c.publishedDate),
                                                          c.ownVersion, F_date(c.ownReleaseDate)),
                  c.expected);
    }
}

// Through the service: the document's version and date against this build, silent or not.
TEST_F(VersionChecker, PublishedReleases)
{
    // The same old release gives latestRelease when the user asks and -1 when silent, while a
    // newer one is told both ways.
    struct SCase
    {
        std::string version;
        std::string date;
        bool silent;
        int expected;
    } cases[] = {
        {"0.9.0", "2024-05-01", false, CVersionCheckerThread::latestRelease},
        {"0.9.0", "2024-05-01", true, -1},
        {"1.0.1", "2027-01-10", false, CVersionCheckerThread::newerRelease},
        {"1.0.1", "2027-01-10", true, CVersionCheckerThread::newerRelease},
        {"1.0.0", "2026-12-31", false, CVersionCheckerThread::latestRelease},
    };
    for (const SCase& c : cases)
    {
        CLoopbackServer server(F_http("200 OK", F_document(c.date, "last-version", c.version)));
        EXPECT_EQ(F_check(server.F_address(), c.silent), c.expected)
            << c.version << " of " << c.date << " silent " << c.silent;
    }
}

// The failures arise at different steps: a 404 fails in the fetch, while a wrong root or "<html>"
// is fetched well and refused by the document reader. The two kinds give different failure texts,
// which the end of the test compares.
TEST_F(VersionChecker, FailuresAreResultTwoUnlessSilent)
{
    CLoopbackServer wrongRoot(F_http("200 OK", F_document("2030-01-01", "other-version")));
    EXPECT_EQ(F_check(wrongRoot.F_address(), false), CVersionCheckerThread::checkFailed);
    CLoopbackServer notFound(F_http("404 Not Found", F_document("2030-01-01")));
    EXPECT_EQ(F_check(notFound.F_address(), false), CVersionCheckerThread::checkFailed);
    CLoopbackServer notXml(F_http("200 OK", "<html>"));
    EXPECT_EQ(F_check(notXml.F_address(), true), -1);

    // A port that nobody listens on.
    std::string unreachable;
    {
        // Listening briefly yields a real port number. The address must be taken inside the block,
        // as the port is given up when the server is destroyed.
        CLoopbackServer closed("");
        unreachable = closed.F_address();
    }
    std::string failure;
    EXPECT_EQ(F_check(unreachable, false, &failure), CVersionCheckerThread::checkFailed);
    // Searching backwards from position 0 can match only at the start. The rest of the text is the
    // network's own reason and is left open.
    EXPECT_EQ(failure.rfind(unreachable + " could not be reached: ", 0), 0u) << failure;
    EXPECT_EQ(F_check(unreachable, true), -1);
    EXPECT_EQ(F_check(wrongRoot.F_address(), false, &failure), CVersionCheckerThread::checkFailed);
    EXPECT_EQ(failure.rfind(wrongRoot.F_address() + " did not answer with a last-version document", 0), 0u)
        << failure;
}

// A server that takes the request and never answers: the program's shut-down breaks the fetch off
// at once instead of waiting for its timeout, and nothing is reported.
TEST_F(VersionChecker, ShutDownBreaksOffAFetchThatHangs)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    CVersionCheckerThread thread;
    std::atomic<int> results{0};
    thread.P_setAddress("http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/last-version.xml");
    thread.P_setTimeout(60s);
    thread.P_setOwner([&results](int, const std::string&) { ++results; });
    ASSERT_TRUE(thread.F_start());
    // Shutting down before the connection exists would not test a hanging fetch.
    // waitForNewConnection needs no event loop; nothing reads the request, so the thread stays
    // inside F_fetch.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!silent.hasPendingConnections() && std::chrono::steady_clock::now() < end)
        silent.waitForNewConnection(50);
    ASSERT_TRUE(silent.hasPendingConnections());
    // A plain request only answers; it does not break the check off.
    EXPECT_FALSE(thread.F_stop());
    const auto start = std::chrono::steady_clock::now();
    // The fetch looks for a stop request every 50 ms, so 2 s leaves ample room, yet is far below
    // the 60 s timeout that would otherwise end it. The thread must have ended by the time the
    // call returns.
    thread.P_terminate();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(thread.F_isRunning());
    EXPECT_EQ(results, 0);
}

// Starting still succeeds, but Run returns before it looks at the address. Going on would end in a
// call of an empty std::function, which throws.
TEST_F(VersionChecker, NoOwnerNoRun)
{
    CVersionCheckerThread thread;
    thread.P_setAddress("http://127.0.0.1:1/");
    ASSERT_TRUE(thread.F_start());
    while (thread.F_isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(thread.F_stop());
}

} // namespace
