/*
 * Run gets the document through F_fetch or from a local file, has it parsed, lets F_compareRelease
 * judge the release and calls the owner at most once. F_fetch makes Qt's asynchronous request a
 * blocking call by running an event loop on the calling thread. Apart from the atomic silent flag,
 * the settings are plain members that Run reads without a lock, so they must not change during a
 * run.
 */
#include "gui/framework/threads/version_checker_thread.h"

#include "foundation/version_info.h"
#include "storage_xml/files/last_version_info_file.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <vector>

namespace Application_Base
{

namespace
{
// The largest document accepted: the real one is a few hundred bytes.
constexpr std::size_t c_maximumDocumentBytes = 64 * 1024;

bool F_isWebAddress(const std::string& address)
{
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// The dotted numbers that begin a version ("1.2.3 beta" gives 1, 2, 3); nothing when it does not
// begin with a number.
std::optional<std::vector<unsigned long>> F_versionNumbers(const std::string& version)
{
    std::vector<unsigned long> numbers;
    const char* position = version.data();
    const char* end = version.data() + version.size();
    while (position < end && *position >= '0' && *position <= '9')
    {
        unsigned long number = 0;
        const auto result = std::from_chars(position, end, number);
        // A number too large for unsigned long makes the whole version count as not comparable,
        // and the dates then decide.
        if (result.ec != std::errc())
            return std::nullopt;
        numbers.push_back(number);
        position = result.ptr;
        // A dot counts only when a digit follows, so "1.2." and "1.2.x" both give 1, 2. The end is
        // tested first so that position[1] is not read beyond the text.
        if (position + 1 >= end || *position != '.' || position[1] < '0' || position[1] > '9')
            break;
        ++position;
    }
    if (numbers.empty())
        return std::nullopt;
    return numbers;
}
} // namespace

CVersionCheckerThread::CVersionCheckerThread()
{
    Application::CVersionInfo version;
    version.P_load();
    m_releaseDate = Application::CVersionInfo::F_parseReleaseDate(version.F_getBuildReleaseDate());
    m_ownVersion = version.F_getProductVersion();
}

CVersionCheckerThread::E_result CVersionCheckerThread::F_compareRelease(
    const std::string& publishedVersion, const Tools_DateTime::CDateTime& publishedDate,
    const std::string& ownVersion, const Tools_DateTime::CDateTime& ownReleaseDate)
{
    const std::optional<std::vector<unsigned long>> published = F_versionNumbers(publishedVersion);
    const std::optional<std::vector<unsigned long>> own = F_versionNumbers(ownVersion);
    if (published && own)
    {
        const std::size_t count = std::max(published->size(), own->size());
        // The first differing part decides: 1.10.0 against 1.9.3 is equal at 1, then 10 > 9 gives
        // newerRelease.
        for (std::size_t index = 0; index < count; ++index)
        {
            const unsigned long left = index < published->size() ? (*published)[index] : 0;
            const unsigned long right = index < own->size() ? (*own)[index] : 0;
            if (left != right)
                return left > right ? newerRelease : latestRelease;
        }
        return latestRelease;
    }
    if (!publishedDate.F_isValid() || !ownReleaseDate.F_isValid())
        return latestRelease;
    // Midnight of the release day.
    const std::uint64_t ticks = ownReleaseDate.F_getTicks();
    // The remainder is the time of day. Only this build's side is cut to midnight, so a release
    // published at midnight of the same day is equal and not newer.
    const std::uint64_t release = ticks - ticks % Tools_DateTime::CDateTime::TICKS_PER_DAY;
    return publishedDate.F_getTicks() > release ? newerRelease : latestRelease;
}

CVersionCheckerThread::~CVersionCheckerThread()
{
    // The thread must end here, as Run uses members of this class that are gone once the base
    // destructor runs.
    P_stopAndJoin();
}

// On failure body keeps what it held, as it is assigned only after the last check.
bool CVersionCheckerThread::F_fetch(const std::string& address, std::chrono::milliseconds timeout,
                                    std::size_t maximumBytes, std::string& body, std::string* error,
                                    const std::function<bool()>& cancelled)
{
    const auto fail = [error](const QString& reason)
    {
        if (error != nullptr)
            *error = reason.toStdString();
        return false;
    };
    QNetworkAccessManager network;
    // Same origin means equal scheme, host and port, so a redirect from http to https on one host
    // also fails.
    network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkRequest request(QUrl(QString::fromStdString(address)));
    // Limits the time without any transferred bytes, not the total: a slow but steady answer may
    // take longer.
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    // Declared after the manager, so the reply is destroyed first; the manager is its parent and
    // would otherwise delete it too.
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    bool tooLong = false;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64)
                     {
                         // Stops an oversized answer while it arrives. The flag is set before
                         // abort because abort emits finished and leaves only a general
                         // "cancelled" error.
                         if (static_cast<std::size_t>(received) > maximumBytes)
                         {
                             tooLong = true;
                             reply->abort();
                         }
                     });
    QTimer poll;
    bool broken = false;
    // The stop request comes from another thread and does not wake this loop, so a timer asks for
    // it. Without a callable the timer never starts.
    if (cancelled)
    {
        QObject::connect(&poll, &QTimer::timeout, &loop,
                         [&]
                         {
                             if (!cancelled())
                                 return;
                             broken = true;
                             reply->abort();
                         });
        poll.start(50);
    }
    // A reply that has already finished sends no further signal, and exec would then never return.
    if (!reply->isFinished())
        loop.exec();
    // Both flags come before the reply's error, which an abort sets as well and which would hide
    // the real reason.
    if (broken)
        return fail(QStringLiteral("the check was broken off"));
    if (tooLong)
        return fail(QStringLiteral("the answer is longer than %1 bytes").arg(maximumBytes));
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt already reports 4xx and 5xx as errors above; this catches other codes outside 200 to 299.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300))
        return fail(QStringLiteral("the server answered %1").arg(status.toInt()));
    const QByteArray bytes = reply->readAll();
    // Measures the bytes really read, as the progress signal need not have come for the last of
    // them.
    if (static_cast<std::size_t>(bytes.size()) > maximumBytes)
        return fail(QStringLiteral("the answer is longer than %1 bytes").arg(maximumBytes));
    body.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

int CVersionCheckerThread::Run()
{
    if (!m_owner)
        return 0;
    std::unique_ptr<Storage_Xml::CStorageXmlException> exception;
    std::string product, version;
    Tools_DateTime::CDateTime published;
    bool read = false;
    std::string failure;
    if (F_isWebAddress(m_address))
    {
        std::string body;
        std::string error;
        if (!F_fetch(m_address, m_timeout, c_maximumDocumentBytes, body, &error,
                     [this] { return F_isStopRequested(); }))
        {
            // The program is ending: nobody waits for the answer.
            if (F_isStopRequested())
                return 0;
            failure = m_address + " could not be reached: " + error + ".";
        }
        else
        {
            read =
                Storage_Xml::CLastVersionInfoFile::F_loadText(body, exception, product, version, published);
        }
    }
    else
    {
        const std::string path = m_address.rfind("file://", 0) == 0
                                     ? QUrl(QString::fromStdString(m_address)).toLocalFile().toStdString()
                                     : m_address;
        read = !path.empty() &&
               Storage_Xml::CLastVersionInfoFile::F_load(path, exception, product, version, published);
        if (path.empty())
            failure = "No address is set for the version information.";
    }
    if (!read)
    {
        // A reason set above stays; this text is for a document that was refused.
        if (failure.empty())
            failure = m_address + " did not answer with a last-version document" +
                      (exception ? ": " + exception->F_getMessage() : std::string()) + ".";
        if (!m_silent)
            m_owner(checkFailed, failure);
        return 0;
    }
    // Comes before the owner's result, on this same thread.
    if (m_answered)
        m_answered();
    // A newer release is told even by a silent check.
    if (F_compareRelease(version, published, m_ownVersion, m_releaseDate) == newerRelease)
        m_owner(newerRelease, {});
    else if (!m_silent)
        m_owner(latestRelease, {});
    return 0;
}

} // namespace Application_Base
