// The receiver commands the kit answers: their exact replies, and the settings that the query
// commands read back.
#include "skylane/rtklib_kit.h"

#include <gtest/gtest.h>

#include <string>

using Business_Processing_Gnss::Kit::CRtklibKit;
namespace Kit = Business_Processing_Gnss::Kit;

// Sends a table of text commands to one CRtklibKit and compares each reply character by character.
// The kit keeps its settings between commands, so the rows form a sequence: a query row reads back
// what an earlier accepted row stored, and refused rows in between must leave that value alone. A
// refusal shows only in the reply, which starts with "$R?" instead of "$R:", while the call itself
// still returns c_ok.
TEST(ReceiverCommands, RepliesInTheReceiversForm)
{
    CRtklibKit kit;
    std::string reply;
    // Checked before the skip, so the error for a kit that is not open is tested even where RTKLIB
    // is not installed.
    EXPECT_EQ(kit.F_sendAsciiCommand("gem", reply), Kit::F_error(Kit::c_invalidHandle)) << "not open";
    if (!kit.F_programsAvailable())
        GTEST_SKIP() << "RTKLIB's programs are not installed (Debian package rtklib)";
    ASSERT_EQ(kit.F_open(), Kit::c_ok);
    // Keep the order when adding rows. The elevation mask 12 is stored, 91 and the Tracking form
    // are refused, and GEM then still reports 12; gao likewise reports the offsets of the last
    // accepted sao. Replies echo the command as typed, letter case included, but without its outer
    // spaces. A line break inside a command does not split it in two: the whole text is refused as
    // one unknown command. For the correction age, 0 and 3601 are refused and 30 is accepted.
    const struct
    {
        const char* command;
        const char* reply;
    } cases[] = {
        {"", "$R? : Invalid command!\n"},
        {"gem\nsem,pvt,5", "$R? gem\nsem,pvt,5: Invalid command!\n"},
        {"  nosuch, 1 ", "$R? nosuch, 1: Invalid command!\n"},
        {"setDiffCorrMaxAge, x, 30", "$R: setDiffCorrMaxAge, x, 30\n"},
        {"setdiffcorrmaxage,x,0", "$R? setdiffcorrmaxage,x,0: Argument invalid!\n"},
        {"setdiffcorrmaxage,x,3601", "$R? setdiffcorrmaxage,x,3601: Argument invalid!\n"},
        {"setdiffcorrmaxage,x", "$R? setdiffcorrmaxage,x: Argument invalid!\n"},
        {"ssu, GPS+Galileo+BeiDou", "$R: ssu, GPS+Galileo+BeiDou\n"},
        {"ssu,gps+mars", "$R? ssu,gps+mars: Argument invalid!\n"},
        {"ssu", "$R? ssu: Argument invalid!\n"},
        {"srd,moderate", "$R: srd,moderate\n"},
        {"srd,fast", "$R? srd,fast: Argument invalid!\n"},
        {"srd", "$R? srd: Argument invalid!\n"},
        {"spm,Rover,RTKFixed+RTKFloat+DGPS+StandAlone", "$R: spm,Rover,RTKFixed+RTKFloat+DGPS+StandAlone\n"},
        {"spm,Rover,StandAlone,SIGIL",
         "$R: spm,Rover,StandAlone,SIGIL\n  SIGIL feedback is not available with RTKLIB: positions are "
         "computed without inertial aiding\n"},
        {"spm,Rover,StandAlone,other", "$R? spm,Rover,StandAlone,other: Argument invalid!\n"},
        {"spm,Base,StandAlone", "$R? spm,Base,StandAlone: Argument invalid!\n"},
        {"spm,Rover,Guess", "$R? spm,Rover,Guess: Argument invalid!\n"},
        {"sem,PVT,12", "$R: sem,PVT,12\n"},
        {"sem,PVT,91", "$R? sem,PVT,91: Argument invalid!\n"},
        {"sem,Tracking,5", "$R? sem,Tracking,5: Argument invalid!\n"},
        {"GEM", "$R: gem\n  ElevationMask, PVT, 12\n"},
        {"sao,Main,0.1,-0.25,1.5,\"TRM57971.00 NONE\",0,0",
         "$R: sao,Main,0.1,-0.25,1.5,\"TRM57971.00 NONE\",0,0\n"},
        {"sao,Main,0.1,0,1", "$R? sao,Main,0.1,0,1: Argument invalid!\n"},
        {"sao,Aux1,0,0,0,\"\"", "$R? sao,Aux1,0,0,0,\"\": Argument invalid!\n"},
        {"gao",
         "$R: gao, Main\n  AntennaOffset, Main, 0.1000, -0.2500, 1.5000, \"TRM57971.00 NONE\", 0, 0\n"},
        {"sao,Main,0,0,0,\"\"", "$R: sao,Main,0,0,0,\"\"\n"},
        {"gao", "$R: gao, Main\n  AntennaOffset, Main, 0.0000, 0.0000, 0.0000, \"\", 0, 0\n"},
        {"setAntennaFile, \"\"", "$R: setAntennaFile, \"\"\n"},
        {"lai,Overview", "$R: lai, Overview\n  <AntennaInfo>\n  </AntennaInfo>\n"},
        {"lai,\"TRM57971.00 NONE\"", "$R? lai,\"TRM57971.00 NONE\": Argument invalid!\n"},
        {"lai", "$R? lai: Argument invalid!\n"},
    };
    for (const auto& c : cases)
    {
        // Old text in the reply shows up as a mismatch if a command appends to it or leaves it
        // untouched.
        reply = "left over";
        // The command is printed on failure because the rows share these two checks.
        EXPECT_EQ(kit.F_sendAsciiCommand(c.command, reply), Kit::c_ok) << c.command;
        EXPECT_EQ(reply, c.reply) << c.command;
    }
    kit.F_close();
}
