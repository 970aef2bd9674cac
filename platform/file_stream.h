#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>

namespace Platform
{

// Streams and FILE handles on disk files whose descriptor is closed on exec, so that a child
// process started while they are open (a called command, a converter, the engine) never inherits
// them. std::ifstream, std::ofstream, std::fstream and a plain fopen leave the descriptor open
// across exec; the whole suite opens its files through here or through CFile.

namespace Detail
{
// A standard file buffer over a descriptor opened with O_CLOEXEC, for the path in the mode of
// std::basic_filebuf::open; null on failure.
std::unique_ptr<std::streambuf> F_openFileBuffer(const std::filesystem::path& path, std::ios::openmode mode);
bool F_closeFileBuffer(std::streambuf& buffer);
} // namespace Detail

// std::ifstream, std::ofstream and std::fstream in their common use: opened by path and mode, is_open,
// close; a failed open sets failbit.
// T_addedMode is or-ed into every mode, as std::ifstream adds in and std::ofstream out.
template <class T_stream, std::ios::openmode T_defaultMode, std::ios::openmode T_addedMode>
class CBasicFileStream : public T_stream
{
  public:
    CBasicFileStream() : T_stream(nullptr)
    {
        this->rdbuf(&m_closed);
        this->clear();
    }
    explicit CBasicFileStream(const std::filesystem::path& path, std::ios::openmode mode = T_defaultMode)
        : CBasicFileStream()
    {
        open(path, mode);
    }
    CBasicFileStream(const CBasicFileStream&) = delete;
    CBasicFileStream& operator=(const CBasicFileStream&) = delete;
    ~CBasicFileStream() override = default;

    void open(const std::filesystem::path& path, std::ios::openmode mode = T_defaultMode)
    {
        close();
        m_buffer = Detail::F_openFileBuffer(path, mode | T_addedMode);
        if (!m_buffer)
        {
            this->setstate(std::ios::failbit);
            return;
        }
        this->rdbuf(m_buffer.get());
        this->clear();
    }
    bool is_open() const { return m_buffer != nullptr; }
    // As std::basic_fstream::close: failbit when nothing was open or the close failed.
    void close()
    {
        if (!m_buffer)
        {
            this->setstate(std::ios::failbit);
            return;
        }
        const bool closed = Detail::F_closeFileBuffer(*m_buffer);
        const std::ios::iostate state = this->rdstate();
        this->rdbuf(&m_closed);
        this->clear(state);
        m_buffer.reset();
        if (!closed)
            this->setstate(std::ios::failbit);
    }

  private:
    // Stands in while nothing is open: every transfer fails, as on a closed std::filebuf.
    std::filebuf m_closed;
    std::unique_ptr<std::streambuf> m_buffer;
};

using CInputFileStream = CBasicFileStream<std::istream, std::ios::in, std::ios::in>;
using COutputFileStream = CBasicFileStream<std::ostream, std::ios::out, std::ios::out>;
using CFileStream = CBasicFileStream<std::iostream, std::ios::in | std::ios::out, std::ios::openmode{}>;

// std::fopen with the descriptor closed on exec (the mode gets glibc's "e").
std::FILE* F_openFile(const std::filesystem::path& path, const char* mode);

} // namespace Platform
