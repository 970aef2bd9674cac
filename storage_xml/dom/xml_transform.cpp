/*
 * Loads both inputs and transforms in memory before it opens the output, so a failure up to there
 * leaves an existing output file untouched, while a failed write or close leads to the removal
 * check at the end.
 */
#include "storage_xml/dom/xml_transform.h"

#include "platform/xml_document.h"
#include "platform/xslt_style_sheet.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Storage_Xml
{

namespace
{

bool F_writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal may interrupt the call before it wrote anything; the same bytes are then tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool F_transformToFile(const std::string& xmlPath, const std::string& styleSheetPath,
                       const std::string& outputPath)
{
    std::string error;
    Platform::CXmlDocument document;
    if (!document.F_loadFile(xmlPath, error))
        return false;
    Platform::CXsltStyleSheet styleSheet;
    if (!styleSheet.F_loadFile(styleSheetPath, error))
        return false;
    std::string output;
    if (!styleSheet.F_transform(document, output, error))
        return false;

    const int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = F_writeAll(fd, output);
    struct stat opened = {};
    const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    // Close can report a write error that came late, so its result counts too.
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return true;
    // Only a partial file of ours goes; a device or a link named as the target stays.
    struct stat named = {};
    // lstat does not follow links, and inode and device must match the opened file, so a different
    // file that has taken over the name is kept.
    if (regular && ::lstat(outputPath.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
        ::unlink(outputPath.c_str());
    return false;
}

} // namespace Storage_Xml
