/*
 * Checks that ProcessLauncher passes every argument to the program as one piece, with no shell in
 * between, and that it reports a missing program, a nonzero exit and an empty argument list as
 * failures.
 */
#include "platform/ProcessLauncher.h"

#include <gtest/gtest.h>

TEST(ProcessLauncher, PassesEachArgumentWhole)
{
    ProcessLauncher launcher;
    std::string output, error;
    // Shell metacharacters must arrive as plain text, never be interpreted.
    ASSERT_TRUE(launcher.RunAndWait({"printf", "%s|", "a b", "$(echo x); rm -rf /", "'q'"}, &output, &error)) << error;
    // printf repeats "%s|" once for each argument, so each argument ends in one "|"; "a b"
    // arriving as one piece shows there is no splitting on blanks.
    EXPECT_EQ(output, "a b|$(echo x); rm -rf /|'q'|");
}

TEST(ProcessLauncher, ReportsMissingProgramAndFailure)
{
    ProcessLauncher launcher;
    std::string error;
    EXPECT_FALSE(launcher.StartDetached({"tersiva-no-such-program-xyz"}, &error));
    EXPECT_NE(error.find("tersiva-no-such-program-xyz"), std::string::npos);
    // false exits with a nonzero status, which RunAndWait turns into a false result; no output
    // buffer is passed here.
    EXPECT_FALSE(launcher.RunAndWait({"false"}, nullptr, &error));
    EXPECT_FALSE(launcher.StartDetached({}, &error));
    EXPECT_TRUE(launcher.StartDetached({"true"}, &error)) << error;
}
