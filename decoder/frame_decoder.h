#pragma once

#include "decoder/pelkor_parser.h"
#include "foundation/process_interfaces.h"
#include "platform/temporary_file.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Application_PelkorDecode
{

// The deciphering of protected IMU sensor words. The program's own is CPelkorCipher
// (decoder/pelkor_cipher.h), keyed by its settings; another maker's operation is plugged in by
// implementing this interface and installing it on the decoding worker
// (CPelkorDecodeWorkerThread::P_setCipher). Without a cipher, protected telegrams cannot be
// deciphered and are left out.
class IFrameCipher
{
  public:
    virtual ~IFrameCipher() = default;
    // The key word of a run of IMU telegrams from the key field of the run that follows it.
    virtual std::uint32_t F_deriveKeyWord(std::uint16_t keyField) const = 0;
    // The key field of the run after a run of keyField, when the INS of this cipher follows a rule
    // for it: the last run of a log, which no run follows, can then be deciphered. False: no rule.
    virtual bool F_getNextKeyField(std::uint16_t /*keyField*/, std::uint16_t& /*next*/) const
    {
        return false;
    }
    // Deciphers the frame's sensor words in place with the key words: one for the key carried by
    // the IMU telegrams, the six of a key block otherwise.
    virtual void P_decipher(std::uint8_t* frame, std::size_t length, const std::uint32_t* keyWords,
                            std::size_t keyWordCount) const = 0;
};

// Stands between the decoding loop and the generator when the IMU telegrams are protected: holds
// the frames in temporary files until the key of their run is known, deciphers the protected ones
// and hands every frame, in input order, with its input position to the generator. Key material
// is never written anywhere but the temporary files, which are deleted at the end.
class CFrameDecoder : public Communication_Protocol_Pelkor::CPelkorParser
{
  public:
    using TNotification = Communication_Interface::IImporterNotification;

    // cipher: none when no cipher is installed.
    CFrameDecoder(TNotification& notifier, std::uint64_t keyNeededThreshold,
                  Communication_Protocol_Pelkor::CPelkorParser& downstream, const IFrameCipher* cipher);
    ~CFrameDecoder() override;
    CFrameDecoder(const CFrameDecoder&) = delete;
    CFrameDecoder& operator=(const CFrameDecoder&) = delete;

    bool F_parse(const std::uint8_t* frame, std::size_t length, std::uint32_t positionLow,
                 std::uint32_t positionHigh) override;
    // After the last frame: every held frame is delivered, the last run's too (its protected
    // telegrams only when their key can be had; those that cannot are counted and reported), and
    // every temporary file is deleted. False when a delivery failed.
    bool P_finish();

    // Deciphering was turned off (/decipher no) on a log whose telegrams are protected: none is
    // deciphered, each is left out and counted, and the warning names the reason.
    void P_setDecipheringOff() { m_decipheringOff = true; }

    std::uint64_t F_getProtectedCount() const { return m_protectedCount; }
    std::uint64_t F_getKeyChangeCount() const { return m_keyChanges; }
    std::uint64_t F_getUndecipheredCount() const { return m_undeciphered; }
    // Names of the temporary files made so far (deleted ones included).
    const std::vector<std::string>& F_getTemporaryFiles() const { return m_temporaryNames; }

  protected:
    virtual bool F_isProtected(const std::uint8_t* frame, std::size_t length) const = 0;
    // One protected IMU telegram: the scheme's key handling, then F_holdFrame.
    virtual bool F_onProtected(const std::uint8_t* frame, std::size_t length, std::uint64_t position) = 0;
    // A telegram the scheme keeps for itself (the key blocks); false when it is not one.
    virtual bool F_takesOwnTelegram(const std::uint8_t* frame, std::size_t length, std::uint64_t position,
                                    bool& result);
    // The key words of a held protected frame about to be delivered; false when there are none.
    virtual bool F_getKeyWords(const std::uint8_t* frame, std::size_t length,
                               std::array<std::uint32_t, 6>& keyWords, std::size_t& count) const = 0;
    virtual bool F_hasReplayableFrames() const { return F_hasReadSide(); }
    // A run waits in the read-side file.
    bool F_hasReadSide() const { return m_readFile != nullptr; }
    // Before the last run is delivered at the end: makes its key known when it can be.
    virtual void P_prepareLastRun() {}

    bool F_holdFrame(const std::uint8_t* frame, std::size_t length, std::uint64_t position);
    // Delivers the next held frame; at the end of the read side the file is deleted.
    bool F_replayFrame();
    bool F_replayAll();
    // The write side becomes the read side.
    bool F_swapFiles();
    // The no-key error once the threshold is reached without a key change; false then.
    bool F_checkThreshold();
    void P_report(int level, const std::string& text) const;

    TNotification& m_notifier;
    const IFrameCipher* m_cipher;
    bool m_started = false;
    std::uint64_t m_protectedCount = 0;
    std::uint64_t m_keyChanges = 0;

  private:
    bool F_deliver(std::uint8_t* frame, std::size_t length, std::uint64_t position);
    void P_closeAndDelete(std::FILE*& file, std::unique_ptr<Platform::CTemporaryFile>& temporary);
    // A key that is not the log's deciphers into values no IMU gives: the first telegrams of each
    // run are judged, and half of them beyond any measurement fail the run (message 120).
    bool F_judgeDeciphered(const std::uint8_t* frame, std::size_t length,
                           const std::array<std::uint32_t, 6>& keyWords, std::size_t count,
                           std::uint64_t position);

    Communication_Protocol_Pelkor::CPelkorParser& m_downstream;
    std::uint64_t m_keyNeededThreshold;
    // Temporaries of this process in the temporary folder: a killed run's are removed by the next.
    std::FILE* m_writeFile = nullptr;
    std::unique_ptr<Platform::CTemporaryFile> m_writeTemporary;
    std::FILE* m_readFile = nullptr;
    std::unique_ptr<Platform::CTemporaryFile> m_readTemporary;
    std::vector<std::string> m_temporaryNames;
    std::uint64_t m_undeciphered = 0;
    static constexpr std::size_t c_judgedTelegrams = 16;
    std::array<std::uint32_t, 6> m_judgedKey{};
    std::size_t m_judgedKeyCount = 0;
    std::uint64_t m_judgedRunStart = 0;
    std::size_t m_judged = 0;
    std::size_t m_implausible = 0;
    float m_implausibleValue = 0.0F;
    bool m_keyRefused = false;
    bool m_decipheringOff = false;
};

// Whether the six sensor values of a deciphered IMU telegram are ones an IMU measures (finite, within
// 1e4 in the telegram's units; the increments of Imu2 0x10 within 1 rad and 20 m/s); value then holds
// the first that is not. True for a frame of another kind.
bool F_hasMeasurableValues(const std::uint8_t* frame, std::size_t length, float& value);

// The key comes with the IMU telegrams themselves, in their 16-bit key field: a run of equal key
// fields is deciphered with the key word derived from the next run's key field.
class CFrameDecoderInternalKey : public CFrameDecoder
{
  public:
    using CFrameDecoder::CFrameDecoder;

  protected:
    bool F_isProtected(const std::uint8_t* frame, std::size_t length) const override;
    bool F_onProtected(const std::uint8_t* frame, std::size_t length, std::uint64_t position) override;
    bool F_getKeyWords(const std::uint8_t* frame, std::size_t length, std::array<std::uint32_t, 6>& keyWords,
                       std::size_t& count) const override;
    // No run follows the last one: its key is derived from the key field that the cipher's rule gives
    // after the last one, when every key change of the log followed that rule; else it cannot be.
    void P_prepareLastRun() override;

  private:
    std::uint16_t m_keyField = 0;
    bool m_changesFollowRule = true;
    bool m_waitingKeyKnown = false;
    std::uint32_t m_waitingKeyWord = 0;
};

// The key material comes in key-block telegrams of the log; each protected telegram names the
// block it needs in its key index.
class CFrameDecoderExternalKey : public CFrameDecoder
{
  public:
    using CFrameDecoder::CFrameDecoder;

  protected:
    bool F_isProtected(const std::uint8_t* frame, std::size_t length) const override;
    bool F_onProtected(const std::uint8_t* frame, std::size_t length, std::uint64_t position) override;
    bool F_takesOwnTelegram(const std::uint8_t* frame, std::size_t length, std::uint64_t position,
                            bool& result) override;
    bool F_getKeyWords(const std::uint8_t* frame, std::size_t length, std::array<std::uint32_t, 6>& keyWords,
                       std::size_t& count) const override;
    bool F_hasReplayableFrames() const override;

  private:
    struct _S_keySlot
    {
        std::array<std::uint32_t, 6> words{};
        bool present = false;
    };
    std::array<_S_keySlot, 256> m_slots{};
    std::uint8_t m_currentIndex = 0;
    std::uint8_t m_waitingIndex = 0;
    bool m_runWaiting = false;
};

} // namespace Application_PelkorDecode
