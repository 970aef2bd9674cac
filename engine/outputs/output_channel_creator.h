/*
 * Separates what a result file can contain from the code that fills it. Callers work with the base
 * class, pass the file, a channel id of their own choosing and a pointer to receive the channel,
 * and need not know which set is in force. The base class makes the channels common to the sets
 * and leaves six operations open; the derived classes answer these through the protected helpers
 * F_make and F_none. The packet class behind a status channel also depends on a flag in the
 * creator, so flag and set together decide the contents of a file.
 */
#pragma once

// The channels of the engine's result files and the definitions of their packets. A creator adds
// the definition a kind of data needs (once per file where several channels share it, or each time
// where a file holds one such channel) and the channel on it; the variants differ in the optional
// channels they offer. The factory keeps the creator the settings choose for the worker's life.
//
// Every operation answers true with the new channel in out, or true leaving out null where the
// variant makes no such channel; false, leaving out unchanged, when the file refused the definition
// or the channel. Operations word nothing: their callers do.

#include "foundation/business_object.h"
#include "qdf/qdf_channel.h"
#include "qdf/qdf_file.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Application_PelkorIns_Configuration
{
// Declared only, since the factory takes the settings by reference; code that calls the factory's
// F_getCreator with real settings includes the full header itself.
class CPelkorInsConfigFile;
}

namespace Application_PelkorIns
{

// Abstract, because the calibration, sigil, error and user channels are pure virtual. A new set
// has to decide on each of them, while it inherits the rest. Apart from the flag a creator holds
// no state, so one object can serve several files.
class COutputChannelCreator : public Business::CBusinessObject
{
  public:
    using TFile = Storage_Qdf::CQdfFile;
    using TChannel = Storage_Qdf::CQdfChannel;

    // The R&D statuses are the default; the factory passes the value from the settings instead.
    // The derived classes inherit this constructor.
    explicit COutputChannelCreator(bool rdStatus = true) : m_rdStatus(rdStatus) {}
    // Virtual through the base class, which the factory needs: it destroys the chosen set through
    // a pointer to this type.
    ~COutputChannelCreator() override = default;

    bool F_isRdStatus() const { return m_rdStatus; }
    // Affects later calls only. Channels already made keep their packet class, so change the flag
    // before the first status channel of a file.
    void P_setRdStatus(bool rdStatus) { m_rdStatus = rdStatus; }

    // Static and public, so that callers can ask for a definition without a creator.
    static bool F_hasPacketDef(const TFile& file, std::uint16_t id);

    // Takes no name, as the implementation fixes it: "ALGO_RD_STATUS" or "ALGO_STATUS", depending
    // on the flag.
    virtual bool F_createAlgoStatusChannel(TFile& file, std::uint16_t id, const std::string& description,
                                           TChannel*& out);
    virtual bool F_createUserAlgoStatusChannel(TFile& file, std::uint16_t id, const std::string& description,
                                               TChannel*& out);
    // The plain status operations always aim at a channel, in one of two packet classes. Their
    // "User" counterparts are additional merge channels that exist only without the R&D statuses.
    virtual bool F_createSensorStatusChannel(TFile& file, std::uint16_t id, const std::string& name,
                                             const std::string& description, TChannel*& out);
    virtual bool F_createUserSensorStatusChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                 const std::string& description, TChannel*& out);
    virtual bool F_createPositionStatusChannel(TFile& file, std::uint16_t id, const std::string& name,
                                               const std::string& description, TChannel*& out);
    virtual bool F_createUserPositionStatusChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                   const std::string& description, TChannel*& out);
    virtual bool F_createSpeedStatusChannel(TFile& file, std::uint16_t id, const std::string& name,
                                            const std::string& description, TChannel*& out);
    virtual bool F_createUserSpeedStatusChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                const std::string& description, TChannel*& out);
    // Null in both subsea sets, a channel in the mobile mapping and the fullest set.
    virtual bool F_createOdometerCalibrationChannel(TFile& file, std::uint16_t id, const std::string& name,
                                                    const std::string& description, TChannel*& out) = 0;
    // Null in the mobile mapping set, a channel in the other three.
    virtual bool F_createDvlCalibrationChannel(TFile& file, std::uint16_t id, const std::string& name,
                                               const std::string& description, TChannel*& out) = 0;
    virtual bool F_createZuptStatusChannel(TFile& file, std::uint16_t id, const std::string& description,
                                           TChannel*& out);
    // With the R&D statuses this answers true and leaves out unchanged, while the other "User"
    // operations set it to null.
    virtual bool F_createUserZuptStatusChannel(TFile& file, std::uint16_t id, const std::string& description,
                                               TChannel*& out);
    // Of the sets here only COutputRdChannelCreator makes this channel, as well as the sigil cov,
    // error and user channels.
    virtual bool F_createSigilChannel(TFile& file, std::uint16_t id, const std::string& name,
                                      const std::string& description, TChannel*& out) = 0;
    virtual bool F_createSigilCovChannel(TFile& file, std::uint16_t id, const std::string& name,
                                         const std::string& description, TChannel*& out) = 0;
    virtual bool F_createNavigationChannel(TFile& file, std::uint16_t id, const std::string& name,
                                           const std::string& description, TChannel*& out);
    // Virtual with a default: three sets keep it and the subsea set turns it off.
    virtual bool F_createUserSpeedChannel(TFile& file, std::uint16_t id, const std::string& name,
                                          const std::string& description, TChannel*& out);
    // Knows nothing of delayed or real-time heave; the caller sets the two apart by name and
    // description.
    virtual bool F_createHeaveChannel(TFile& file, std::uint16_t id, const std::string& name,
                                      const std::string& description, TChannel*& out);
    virtual bool F_createGnssPvtChannel(TFile& file, std::uint16_t id, const std::string& name,
                                        const std::string& description, TChannel*& out);
    virtual bool F_createUtcChannel(TFile& file, std::uint16_t id, const std::string& name,
                                    const std::string& description, TChannel*& out);
    virtual bool F_createFogAccErrorChannel(TFile& file, std::uint16_t id, TChannel*& out) = 0;
    // definitionId names the packet definition to put the channel on, in place of the packet class
    // that the other operations settle themselves.
    virtual bool F_createUserChannel(TFile& file, std::uint16_t id, const std::string& name,
                                     const std::string& description, std::uint16_t definitionId,
                                     TChannel*& out) = 0;

  protected:
    // The channel on the packet class's definition; shared: the definition is added only when the
    // file has none of its id, otherwise it is added every time (and refused when present).
    template <class TPacket>
    static bool F_make(TFile& file, std::uint16_t id, const std::string& name, const std::string& description,
                       bool shared, TChannel*& out)
    {
        // With shared set and the definition present, F_createPacketDef is skipped. With shared
        // set and none present, or with shared false, it is called and its refusal ends the
        // operation before a channel is added.
        if ((!shared || !F_hasPacketDef(file, TPacket::kPacketDefId)) && !TPacket::F_createPacketDef(file))
            return false;
        // If the file refuses the channel, a definition added just above stays in the file; a
        // later shared call finds and reuses it.
        TChannel* channel = file.F_addChannel(id, name, description, TPacket::kPacketDefId);
        if (!channel)
            return false;
        // Assigned last, so that a failure at either step leaves the caller's pointer untouched.
        out = channel;
        return true;
    }
    // The answer for a channel that a set does not offer. It is true, not false, so that callers
    // tell "not wanted here" from a refusal by the file and do not report an error.
    static bool F_none(TChannel*& out)
    {
        out = nullptr;
        return true;
    }

  private:
    // Read at each status call, not fixed when the creator is built.
    bool m_rdStatus;
};

// DVL calibration and user speed.
class COutputAdvancedSubseaChannelCreator : public COutputChannelCreator
{
  public:
    using COutputChannelCreator::COutputChannelCreator;
    bool F_createOdometerCalibrationChannel(TFile&, std::uint16_t, const std::string&, const std::string&,
                                            TChannel*& out) override;
    // With user speed inherited from the base class, this is what the set adds to the common
    // channels.
    bool F_createDvlCalibrationChannel(TFile& file, std::uint16_t id, const std::string& name,
                                       const std::string& description, TChannel*& out) override;
    bool F_createSigilChannel(TFile&, std::uint16_t, const std::string&, const std::string&,
                              TChannel*& out) override;
    bool F_createSigilCovChannel(TFile&, std::uint16_t, const std::string&, const std::string&,
                                 TChannel*& out) override;
    bool F_createFogAccErrorChannel(TFile&, std::uint16_t, TChannel*& out) override;
    bool F_createUserChannel(TFile&, std::uint16_t, const std::string&, const std::string&, std::uint16_t,
                             TChannel*& out) override;
};

// DVL calibration, no user speed.
class COutputSubseaChannelCreator : public COutputAdvancedSubseaChannelCreator
{
  public:
    using COutputAdvancedSubseaChannelCreator::COutputAdvancedSubseaChannelCreator;
    // Everything else, the DVL calibration included, comes from the advanced subsea set, so a
    // change there changes this set too.
    bool F_createUserSpeedChannel(TFile&, std::uint16_t, const std::string&, const std::string&,
                                  TChannel*& out) override;
};

// Odometer calibration and user speed.
class COutputMobMapChannelCreator : public COutputChannelCreator
{
  public:
    using COutputChannelCreator::COutputChannelCreator;
    // The one optional channel of this set that is really made; the other overrides below answer
    // null.
    bool F_createOdometerCalibrationChannel(TFile& file, std::uint16_t id, const std::string& name,
                                            const std::string& description, TChannel*& out) override;
    bool F_createDvlCalibrationChannel(TFile&, std::uint16_t, const std::string&, const std::string&,
                                       TChannel*& out) override;
    bool F_createSigilChannel(TFile&, std::uint16_t, const std::string&, const std::string&,
                              TChannel*& out) override;
    bool F_createSigilCovChannel(TFile&, std::uint16_t, const std::string&, const std::string&,
                                 TChannel*& out) override;
    bool F_createFogAccErrorChannel(TFile&, std::uint16_t, TChannel*& out) override;
    bool F_createUserChannel(TFile&, std::uint16_t, const std::string&, const std::string&, std::uint16_t,
                             TChannel*& out) override;
};

// Every optional channel.
class COutputRdChannelCreator : public COutputChannelCreator
{
  public:
    using COutputChannelCreator::COutputChannelCreator;
    // Odometer and DVL calibration share one packet definition, and both channels can be made in
    // the same file.
    bool F_createOdometerCalibrationChannel(TFile& file, std::uint16_t id, const std::string& name,
                                            const std::string& description, TChannel*& out) override;
    bool F_createDvlCalibrationChannel(TFile& file, std::uint16_t id, const std::string& name,
                                       const std::string& description, TChannel*& out) override;
    bool F_createSigilChannel(TFile& file, std::uint16_t id, const std::string& name,
                              const std::string& description, TChannel*& out) override;
    bool F_createSigilCovChannel(TFile& file, std::uint16_t id, const std::string& name,
                                 const std::string& description, TChannel*& out) override;
    bool F_createFogAccErrorChannel(TFile& file, std::uint16_t id, TChannel*& out) override;
    bool F_createUserChannel(TFile& file, std::uint16_t id, const std::string& name,
                             const std::string& description, std::uint16_t definitionId,
                             TChannel*& out) override;
};

// The creator of the run, chosen by the settings "outputChannelSet" and "rdStatusPackets" at the
// first request and kept.
class COutputChannelFactory : public Business::CBusinessObject
{
  public:
    // Returns a pointer to an object that the factory owns, and never null. The first call decides
    // for all later ones.
    COutputChannelCreator*
    F_getCreator(const Application_PelkorIns_Configuration::CPelkorInsConfigFile& settings);

  private:
    // Empty until the first request; afterwards it is not replaced.
    std::unique_ptr<COutputChannelCreator> m_creator;
};

} // namespace Application_PelkorIns
