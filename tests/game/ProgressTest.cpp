// The progress store as the game uses it: CApp's reads and writes in the current directory.
#include "Starcatch/CApp.h"
#include "platform/host/headless/CHeadlessHost.h"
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

TEST(Progress, TheStoreIsLookedAtOnceASecondOfTheHostsClockAndAfterEveryWrite)
{
    CTempDir dir;
    char acOld[4096];
    ASSERT_NE(getcwd(acOld, sizeof acOld), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    {
        CHeadlessHost host(CKeyScript{}, 100);
        CHost::SetCurrent(&host);
        CApp app;
        dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=2\n");
        EXPECT_EQ(app.GetPlayMaxStage(), 2);
        // Another program's change shows once a second of the host's clock has passed.
        dir.Write("Starcatch.ini", "[Info]\nPlayMaxStage=5\n");
        host.Sleep(CApp::kStoreLookMs - 1);
        EXPECT_EQ(app.GetPlayMaxStage(), 2);
        host.Sleep(1);
        EXPECT_EQ(app.GetPlayMaxStage(), 5);
        // The game's own write shows at once, and so does a write that was refused.
        app.UpdatePlayMaxStage(7);
        EXPECT_EQ(app.GetPlayMaxStage(), 7);
        chmod(dir.File("Starcatch.ini").c_str(), 0444);
        app.UpdatePlayMaxStage(8);
        EXPECT_EQ(app.GetPlayMaxStage(), 7);
        CHost::SetCurrent(nullptr);
    }
    ASSERT_EQ(chdir(acOld), 0);
}
