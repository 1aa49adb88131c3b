// The progress store as the game uses it: CApp's reads and writes in the current directory.
#include "Starcatch/CApp.h"
#include "tests/CAsOrdinaryUser.h"
#include "tests/CTempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(Progress, AFailedWriteIsNotTriedAgainUntilTheValueChanges)
{
    CTempDir dir;
    char acOld[4096];
    ASSERT_NE(getcwd(acOld, sizeof acOld), nullptr);
    AsOrdinaryUser({dir.Path()},
                   [&]
                   {
                       ASSERT_EQ(chdir(dir.Path().c_str()), 0);
                       CApp app;
                       chmod(dir.Path().c_str(), 0555);
                       EXPECT_EQ(app.GetPlayMaxStage(), 0); // the repair to 0 fails
                       // Writable again: the title's next reads do not retry the same write,
                       // which in a large directory cost a scan of it on every frame.
                       chmod(dir.Path().c_str(), 0755);
                       EXPECT_EQ(app.GetPlayMaxStage(), 0);
                       EXPECT_FALSE(std::filesystem::exists(dir.File("Starcatch.ini")));
                       // A new value is written.
                       app.UpdatePlayMaxStage(3);
                       EXPECT_EQ(dir.Read("Starcatch.ini"), "[Info]\nPlayMaxStage=3\n");
                       EXPECT_EQ(app.GetPlayMaxStage(), 3);
                   });
    ASSERT_EQ(chdir(acOld), 0);
}
