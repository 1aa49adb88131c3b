/*
 * Sets up a 640 x 480 window and runs the game in a CApp that lives only as long as RunMain.
 */
#include "Starcatch/CMainWindow.h"

#include "Starcatch/CApp.h"

int CMainWindow::FillWindowOptions(WindowOptions& options)
{
    options.caption = "Starcatch";
    options.classname = "Starcatch";
    options.size_x = 640;
    options.size_y = 480;
    options.style = WindowOptions::kSysMenu | WindowOptions::kMinimizeBox; // no caption, no frame
    return 0;
}

void CMainWindow::RunMain()
{
    CApp app;
    app.RunMain();
}
