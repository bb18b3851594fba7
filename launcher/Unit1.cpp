#include "Unit1.h"

#include <windows.h>
#include <shellapi.h>

#include "game_start.h"
#include "splash_rules.h"
#include "toolkit/application.h"
#include "toolkit/file_routines.h"
#include "toolkit/message_dialog.h"
#include "toolkit/screen.h"

TForm1* Form1 = nullptr;

namespace {

const char pictureName[] = "spl_scr";
const char shownPictureName[] = "spl_scr.bmp";

const char pictureMissingMessage[] = "Splash Screen not found ! ... aborting !";
const char pictureUnreadableMessage[] = "Splash Screen could not be loaded ! ... aborting !";
const char noGameFolderMessage[] =
    "The launcher must lie in the mod's folder inside the game's folder ! ... aborting !";

const FormSettings form1Settings = {
    "TForm1",         // className
    "Form1_spl_scr",  // caption
    286,              // left, replaced when the form is shown
    207,              // top, replaced when the form is shown
    509,              // clientWidth
    384,              // clientHeight
    true,             // borderless
    true,             // stayOnTop
};

int savedScreenWidth = 0;
int savedScreenHeight = 0;
int tickCount = 0;

// Taken afresh at every use from the executable's path.
Text launcherFolder() { return lowerCase(extractFilePath(Application.exeName())); }

void form1Show(void* form) { static_cast<TForm1*>(form)->FormShow(); }
void form1Close(void* form) { static_cast<TForm1*>(form)->FormClose(); }
void timer1Tick(void* form) { static_cast<TForm1*>(form)->Timer1Timer(); }

}  // namespace

TForm1::TForm1()
    : TForm(form1Settings),
      // One pixel wider and taller than the client area, as stored.
      Image1(this, 0, 0, 510, 385),
      Timer1(this, 100, false),
      pictureRenamed(false) {
  onShow = NotifyEvent{form1Show, this};
  onClose = NotifyEvent{form1Close, this};
  Timer1.onTimer = NotifyEvent{timer1Tick, this};
}

void TForm1::FormShow() {
  savedScreenWidth = screenWidth();
  savedScreenHeight = screenHeight();
  setLeft(centredEdge(screenWidth(), width()));
  setTop(centredEdge(screenHeight(), height()));
  Timer1.setEnabled(false);
  Timer1.setInterval(50);
  setCurrentDir(launcherFolder());
  if (!fileExists(pictureName)) {
    showMessage(pictureMissingMessage);
    close();
    return;
  }
  tickCount = 0;
  renameFile(pictureName, shownPictureName);
  pictureRenamed = true;
  if (Image1.loadFromFile(shownPictureName) != imageLoaded) {
    // An empty window on top of everything helps nobody: say so and end.
    showMessage(pictureUnreadableMessage);
    close();
    return;
  }
  Text modFolderName;
  Text gameFolder;
  if (deriveGameFolders(launcherFolder(), modFolderName, gameFolder) != foldersDerived) {
    showMessage(noGameFolderMessage);
    close();
    return;
  }
  setCurrentDir(gameFolder);
  Text gameExecutable = chooseGameExecutable();
  // No working folder: the game inherits ours, which is now the game folder.
  // The launcher neither waits for the game nor learns whether it started.
  ShellExecuteA(handle(), "open", (gameFolder + gameExecutable).c_str(),
                gameParameters(modFolderName).c_str(), NULL, SW_SHOWNORMAL);
  Timer1.setEnabled(true);
}

void TForm1::Timer1Timer() {
  ++tickCount;
  if (!waitIsOver(screenWidth(), screenHeight(), savedScreenWidth, savedScreenHeight, tickCount)) {
    return;
  }
  Timer1.setEnabled(false);
  restorePictureName();
  close();
}

void TForm1::FormClose() {
  if (pictureRenamed) restorePictureName();
}

void TForm1::restorePictureName() {
  pictureRenamed = false;
  setCurrentDir(launcherFolder());
  // Fails, and leaves both files, when a "spl_scr" lies there too.
  renameFile(shownPictureName, pictureName);
}
