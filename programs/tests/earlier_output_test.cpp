// Every program rewriting its earlier outputs: a private output stays private, an output that is a
// link to another user's file keeps the link and the file its owner, group and mode, and names as
// long as the file system takes are written with their temporaries beside them.
#include "programs/tests/program_runs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Programs_Test;

namespace
{

struct _S_attributes
{
    unsigned m_mode = 0;
    unsigned m_owner = 0;
    unsigned m_group = 0;

    bool operator==(const _S_attributes&) const = default;
};

void PrintTo(const _S_attributes& a, std::ostream* out)
{
    *out << std::oct << a.m_mode << std::dec << " " << a.m_owner << ":" << a.m_group;
}

_S_attributes F_attributesOf(const std::string& path)
{
    struct stat status = {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return {static_cast<unsigned>(status.st_mode & 07777), status.st_uid, status.st_gid};
}

class EarlierOutput : public ::testing::TestWithParam<_S_programCase>
{
};

TEST_P(EarlierOutput, KeepsItsModeAndALinksFileItsOwner)
{
    const _S_programCase& c = GetParam();
    const CRunFolders folders("earlier_output");
    const std::string& folder = folders.F_run();
    c.m_prepare(folder);
    if (HasFatalFailure())
        return;
    {
        CRunningChild earlier(c.m_arguments(folder, folder, false));
        ASSERT_EQ(earlier.F_finish(), 0) << earlier.F_text();
    }
    // Every output private; the first one a link to a file elsewhere, another user's where the test
    // may give it one.
    const bool root = ::geteuid() == 0;
    const std::string elsewhere = folders.F_folder("elsewhere");
    const std::string target = F_join(elsewhere, "target");
    std::map<std::string, _S_attributes> before;
    for (const std::string& name : c.m_outputs)
    {
        const std::string output = F_join(folder, name);
        ASSERT_EQ(::chmod(output.c_str(), 0600), 0) << output;
        before[output] = F_attributesOf(output);
    }
    const std::string linked = F_join(folder, c.m_outputs.front());
    fs::rename(linked, target);
    fs::create_symlink(target, linked);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    if (root)
    {
        ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
    }
    before.erase(linked);
    before[target] = F_attributesOf(target);

    CRunningChild run(c.m_arguments(folder, folder, false));
    ASSERT_EQ(run.F_finish(), 0) << run.F_text();
    EXPECT_TRUE(fs::is_symlink(linked));
    std::map<std::string, _S_attributes> after;
    for (const auto& [path, attributes] : before)
        after[path] = F_attributesOf(path);
    EXPECT_EQ(after, before);
}

// The final names with a stem of 235 bytes for "out" (the engine's "result"): the longest name a
// program derives from it (the decoder's "-ins.conf.html", the engine's lock) still within 255
// bytes, its temporary's whole name not.
TEST_P(EarlierOutput, NamedAsLongAsTheFileSystemTakesIsWritten)
{
    const _S_programCase& c = GetParam();
    const CRunFolders folders("long_output");
    const std::string& folder = folders.F_run();
    c.m_prepare(folder);
    if (HasFatalFailure())
        return;
    const std::string stem(235, 'l');
    const std::string shortStem = c.m_name == "PelkorIns" ? "result" : "out";
    const auto lengthened = [&](std::string text)
    {
        const std::string from = "/" + shortStem + (c.m_name == "PelkorIns" ? "" : ".");
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at + 1, shortStem.size(), stem);
        return text;
    };
    std::vector<std::string> arguments = c.m_arguments(folder, folder, false);
    for (std::string& argument : arguments)
        argument = lengthened(argument);
    if (c.m_name == "PelkorIns")
    {
        // The job names its result.
        const std::string job = F_join(folder, "job.xml");
        std::ifstream in(job, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        const std::string named = "path=\"result.qdf\"";
        const std::size_t found = text.find(named);
        ASSERT_NE(found, std::string::npos) << text;
        text.replace(found, named.size(), "path=\"" + stem + ".qdf\"");
        std::ofstream(job, std::ios::binary) << text;
    }
    CRunningChild run(arguments);
    EXPECT_EQ(run.F_finish(), 0) << run.F_text();
    EXPECT_EQ(run.F_text().find("File name too long"), std::string::npos) << run.F_text();
    for (const std::string& name : c.m_outputs)
    {
        std::string longName = name;
        longName.replace(longName.find(shortStem), shortStem.size(), stem);
        EXPECT_TRUE(fs::is_regular_file(F_join(folder, longName))) << longName;
    }
    EXPECT_TRUE(F_partials(folder).empty()) << ::testing::PrintToString(F_partials(folder));
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, EarlierOutput, ::testing::ValuesIn(F_programCases()),
                         [](const ::testing::TestParamInfo<_S_programCase>& info)
                         { return info.param.m_name; });

} // namespace
